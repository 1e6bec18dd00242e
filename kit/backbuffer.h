// The back buffer: the kit's own RGB565 picture that drawing writes and PresentScreen shows.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct BackBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  // width * height, row after row, no padding
};

BackBuffer& backBuffer();
void backBufferCreate(int width, int height);  // black; clip area the whole buffer
void backBufferDestroy();

}  // namespace kit
