// A picture's opaque pixels as runs per row, so that a keyed blit is a few memcpy's a row.
#pragma once

#include <cstdint>
#include <vector>

namespace kit {

struct OpaqueRun {
    std::uint16_t start;  // first pixel of the run in its row
    std::uint16_t length;
};

struct RunRows {
    std::vector<OpaqueRun> runs;
    std::vector<std::uint32_t> rowFirst;  // runs of row y: [rowFirst[y], rowFirst[y + 1])
    bool anyTransparent = false;          // false: every row is one run of the whole width
};

// Runs of the pixels that are not `transparent`; `stride` is the distance between rows.
RunRows encodeRuns(const std::uint16_t* pixels, int width, int height, int stride,
                   std::uint16_t transparent);

}  // namespace kit
