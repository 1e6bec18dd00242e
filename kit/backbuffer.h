// The back buffer: the kit's own RGB565 picture that drawing writes and PresentScreen shows.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

// A rectangle of the back buffer, [left, right) x [top, bottom).
struct ClipArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct BackBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  // width * height, row after row, no padding
    ClipArea clip;                      // drawing never writes outside it
};

BackBuffer& backBuffer();
void backBufferCreate(int width, int height);  // black; clip area the whole buffer
void backBufferDestroy();
bool backBufferExists();  // created and not yet destroyed

}  // namespace kit
