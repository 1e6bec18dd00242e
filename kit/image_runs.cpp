/*
 * Scans a 16-bit picture row by row, skipping transparent pixels and recording each stretch
 * between them, so that the runs of all rows share one array in row order.
 */
#include "kit/image_runs.h"

#include <cstddef>

namespace kit {

RunRows encodeRuns(const std::uint16_t* pixels, int width, int height, int stride,
                   std::uint16_t transparent) {
    RunRows rows;
    rows.rowFirst.reserve(static_cast<std::size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        rows.rowFirst.push_back(static_cast<std::uint32_t>(rows.runs.size()));
        const std::uint16_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        int x = 0;
        while (x < width) {
            while (x < width && row[x] == transparent) ++x;
            const int start = x;
            while (x < width && row[x] != transparent) ++x;
            // False when transparent pixels end the row; otherwise T A A T B gives {1, 2} and {4,
            // 1}.
            if (x > start) {
                rows.runs.push_back(
                    {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
            }
        }
        const std::size_t count = rows.runs.size() - rows.rowFirst.back();
        // The count goes first: a fully transparent picture has no back() to look at.
        if (count != 1 || rows.runs.back().start != 0 || rows.runs.back().length != width) {
            rows.anyTransparent = true;
        }
    }
    rows.rowFirst.push_back(static_cast<std::uint32_t>(rows.runs.size()));
    rows.runs.shrink_to_fit();
    return rows;
}

}  // namespace kit
