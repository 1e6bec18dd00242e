// Placeholder until this part of the kit is written.
#include "kit/backbuffer.h"
namespace kit {
namespace {
BackBuffer buffer;
}
BackBuffer& backBuffer() { return buffer; }
void backBufferCreate(int width, int height) {
    buffer.width = width;
    buffer.height = height;
    buffer.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}
void backBufferDestroy() { buffer = {}; }
}  // namespace kit
