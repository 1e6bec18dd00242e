// The back buffer's storage. PresentScreen uploads `pixels` as it stands, so it stays one
// contiguous array without padding.
#include "kit/backbuffer.h"

#include <cstddef>

namespace kit {
namespace {

struct BackBufferState {
    BackBuffer buffer;
};
BackBufferState state;

}  // namespace

BackBuffer& backBuffer() {
    return state.buffer;
}

void backBufferCreate(int width, int height) {
    BackBuffer& buffer = state.buffer;
    buffer.width = width > 0 ? width : 0;
    buffer.height = height > 0 ? height : 0;
    buffer.pixels.assign(
        static_cast<std::size_t>(buffer.width) * static_cast<std::size_t>(buffer.height), 0);
    buffer.clip = {0, 0, buffer.width, buffer.height};
}

void backBufferDestroy() {
    state.buffer = {};
}

bool backBufferExists() {
    return !state.buffer.pixels.empty();
}

}  // namespace kit
