// Copying pictures into the back buffer, clipped to its clip area. The loops work on whole
// rows and runs: no allocation, no call or dispatch per pixel.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kit/backbuffer.h"
#include "kit/image.h"
#include "kit/image_runs.h"

namespace kit {

// The part of a width x height picture placed at (x, y) that lies inside the clip area.
struct VisibleRect {
    int destLeft = 0;
    int destTop = 0;
    int sourceLeft = 0;
    int sourceTop = 0;
    int width = 0;  // 0 or less: nothing visible
    int height = 0;
    bool wholeRows = false;  // no column is cut off, so no run needs clamping
};

// Any int position works: the sums are done in 64 bits.
inline VisibleRect clipPicture(const ClipArea& clip, std::int64_t x, std::int64_t y, int width,
                               int height) {
    const std::int64_t left = std::max<std::int64_t>(x, clip.left);
    const std::int64_t top = std::max<std::int64_t>(y, clip.top);
    const std::int64_t right = std::min<std::int64_t>(x + width, clip.right);
    const std::int64_t bottom = std::min<std::int64_t>(y + height, clip.bottom);
    if (left >= right || top >= bottom) return {};
    return {static_cast<int>(left),         static_cast<int>(top),
            static_cast<int>(left - x),     static_cast<int>(top - y),
            static_cast<int>(right - left), static_cast<int>(bottom - top),
            left == x && right == x + width};
}

// Calls action(destination, sourceRow, sourceColumn, count) for every visible piece of every
// opaque run.
template <typename Action>
void forEachVisibleRun(BackBuffer& buffer, const RunRows& rows, const VisibleRect& visible,
                       Action&& action) {
    const int sourceRight = visible.sourceLeft + visible.width;
    for (int row = 0; row < visible.height; ++row) {
        const int sourceRow = visible.sourceTop + row;
        std::uint16_t* destination =
            buffer.pixels.data() + static_cast<std::size_t>(visible.destTop + row) * buffer.width +
            visible.destLeft - visible.sourceLeft;
        const OpaqueRun* run = rows.runs.data() + rows.rowFirst[sourceRow];
        const OpaqueRun* end = rows.runs.data() + rows.rowFirst[sourceRow + 1];
        if (visible.wholeRows) {
            for (; run != end; ++run) {
                action(destination + run->start, sourceRow, run->start, run->length);
            }
            continue;
        }
        for (; run != end; ++run) {
            const int start = std::max<int>(run->start, visible.sourceLeft);
            const int stop = std::min<int>(run->start + run->length, sourceRight);
            if (start < stop) action(destination + start, sourceRow, start, stop - start);
        }
    }
}

// Top-left at (x, y); with `keyed`, the pixels of the graph's transparent colour are skipped.
void blitPicture(BackBuffer& buffer, const Image& image, const RunRows& opaque, std::int64_t x,
                 std::int64_t y, bool keyed);

// Stretched nearest-neighbour into [x1, x2) x [y1, y2); empty or inverted draws nothing.
void stretchPicture(BackBuffer& buffer, const Image& image, std::int64_t x1, std::int64_t y1,
                    std::int64_t x2, std::int64_t y2, bool keyed, std::uint16_t transparent);

}  // namespace kit
