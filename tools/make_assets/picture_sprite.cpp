/*
 * Builds a picture from a small line-based script. loadSprite walks the lines once, storing named
 * grids and carrying out draw and copy commands at once on the single image, so a grid or image
 * must stand above its first use. readGrid shares the line index with that loop and consumes the
 * rows under a grid line. The scale is applied last, to the finished picture.
 */
#include "tools/make_assets/picture_sprite.h"

#include <map>
#include <optional>

#include "tools/make_assets/picture_source.h"

namespace assets {
namespace {

std::string trimmedRight(const std::string& line) {
    const auto end = line.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

// On entry i is the grid line, on return the last row, so the caller's ++i lands on the line after
// the grid.
Image readGrid(const SourceFile& file, std::size_t& i, int width, int height,
               const Palette& palette) {
    Image grid(width, height);
    for (int y = 0; y < height; ++y) {
        ++i;
        if (i >= file.lines.size())
            failAt(file, i - 1,
                   "grid ends after " + std::to_string(y) + " rows of " + std::to_string(height));
        // Rows do not pass through words(): a '#' here is a key to look up, and a blank line is a
        // row of width 0 that fails.
        const std::string row = trimmedRight(file.lines[i]);
        if (int(row.size()) != width) {
            failAt(file, i,
                   "row is " + std::to_string(row.size()) + " wide, the grid " +
                       std::to_string(width));
        }
        for (int x = 0; x < width; ++x) {
            const char key = row[std::size_t(x)];
            if (key == kClearKey) continue;
            const auto found = palette.byKey.find(key);
            if (found == palette.byKey.end()) {
                failAt(file, i, std::string("key '") + key + "' is not in the palette");
            }
            grid.at(x, y) = found->second;
        }
    }
    return grid;
}

}  // namespace

Image loadSprite(const std::string& path, const Palette& palette) {
    const SourceFile file = readSource(path);
    std::map<std::string, Image> grids;
    std::optional<Image> picture;
    int factor = 1;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const auto w = words(file.lines[i]);
        if (w.empty()) continue;
        const auto number = [&](std::size_t k) { return parseInt(file, i, w[k]); };
        const bool mirrored = w.back() == "mirror";
        // "draw moth 4 8 mirror" has five words but a count of 4. Commands that test w.size() take
        // no such suffix, so "grid a 8 8 mirror" ends in the last error branch.
        const std::size_t count = w.size() - (mirrored ? 1 : 0);
        if (w[0] == "grid" && w.size() == 4) {
            const int width = number(2), height = number(3);
            // Size and name are checked before readGrid moves i, so these errors point at the grid
            // line itself.
            if (width <= 0 || height <= 0) failAt(file, i, "a grid needs a size");
            if (grids.contains(w[1])) failAt(file, i, "grid '" + w[1] + "' is given twice");
            grids[w[1]] = readGrid(file, i, width, height, palette);
        } else if (w[0] == "image" && w.size() == 3) {
            if (picture) failAt(file, i, "a second image");
            if (number(1) <= 0 || number(2) <= 0) failAt(file, i, "an image needs a size");
            picture.emplace(number(1), number(2));
        } else if (w[0] == "draw" && count == 4) {
            if (!picture) failAt(file, i, "draw before image");
            const auto found = grids.find(w[1]);
            if (found == grids.end()) failAt(file, i, "no grid '" + w[1] + "' above");
            blit(*picture, found->second, number(2), number(3), mirrored);
        } else if (w[0] == "copy" && count == 7) {
            if (!picture) failAt(file, i, "copy before image");
            // The part is cut out as an image of its own first, so source and target may overlap.
            const Image part = crop(*picture, number(1), number(2), number(3), number(4));
            blit(*picture, part, number(5), number(6), mirrored);
        } else if (w[0] == "scale" && w.size() == 2) {
            // Where this line stands does not matter, and a later scale replaces an earlier one.
            factor = number(1);
            if (factor < 1 || factor > 16) failAt(file, i, "scale must be 1 to 16");
        } else {
            failAt(file, i, "cannot read '" + file.lines[i] + "'");
        }
    }
    if (!picture) {
        // A file with one grid and no image line needs no draw: the grid is the picture.
        if (grids.size() != 1) {
            failAt(file, file.lines.empty() ? 0 : file.lines.size() - 1,
                   "no image, and not exactly one grid");
        }
        picture = grids.begin()->second;
    }
    return factor == 1 ? *picture : enlarge(*picture, factor);
}

}  // namespace assets
