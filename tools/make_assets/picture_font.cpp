/*
 * Reads a pixel font from its text source and draws styled lettering with it. loadFont checks each
 * glyph as it reads, so inkOf can rely on rows of equal width and the full font height. letter
 * gets a one-cell-per-font-pixel mask from inkOf, then enlarges it while adding rim, shadow,
 * gradient and edge highlights.
 */
#include "tools/make_assets/picture_font.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "tools/make_assets/picture_source.h"

namespace assets {

Font loadFont(const std::string& path) {
    const SourceFile file = readSource(path);
    Font font;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const auto w = words(file.lines[i]);
        if (w.empty()) continue;
        if (w[0] == "height" && w.size() == 2) {
            font.height = parseInt(file, i, w[1]);
            if (font.height < 1) failAt(file, i, "height must be 1 or more");
            continue;
        }
        if (w[0] != "glyph" || w.size() != 2 || (w[1].size() != 1 && w[1] != "space")) {
            failAt(file, i, "cannot read '" + file.lines[i] + "'");
        }
        // The height tells how many lines belong to a glyph, so it has to come first.
        if (font.height == 0) failAt(file, i, "glyph before height");
        const char name = w[1] == "space" ? ' ' : w[1][0];
        if (font.glyphs.contains(name)) failAt(file, i, "glyph '" + w[1] + "' is given twice");
        std::vector<std::string> rows;
        // Kept because i moves on through the rows; a glyph cut short is then reported at its
        // heading.
        const std::size_t head = i;
        for (int y = 0; y < font.height; ++y) {
            if (++i >= file.lines.size()) failAt(file, head, "glyph '" + w[1] + "' is cut short");
            const std::string& row = file.lines[i];
            if (row.empty() || row.find_first_not_of("X.") != std::string::npos) {
                failAt(file, i, "a glyph row is made of 'X' and '.' only");
            }
            if (!rows.empty() && row.size() != rows.front().size()) {
                failAt(file, i, "rows of glyph '" + w[1] + "' differ in width");
            }
            rows.push_back(row);
        }
        font.glyphs[name] = rows;
    }
    if (font.glyphs.empty()) throw std::runtime_error(path + ": no glyphs");
    return font;
}

InkMask inkOf(const Font& font, const std::string& text, int spacing) {
    InkMask mask;
    mask.height = font.height;
    std::vector<const std::vector<std::string>*> glyphs;
    for (const char c : text) {
        const auto found = font.glyphs.find(c);
        if (found == font.glyphs.end()) {
            throw std::runtime_error(std::string("the font has no glyph '") + c + "' for \"" +
                                     text + "\"");
        }
        glyphs.push_back(&found->second);
        // Spacing goes between glyphs only: two glyphs 5 wide with spacing 1 give 11, not 12.
        mask.width += int(found->second.front().size()) + (mask.width > 0 ? spacing : 0);
    }
    mask.ink.assign(std::size_t(mask.width) * mask.height, 0);
    int left = 0;
    for (const auto* rows : glyphs) {
        const int glyphWidth = int(rows->front().size());
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < glyphWidth; ++x) {
                if ((*rows)[std::size_t(y)][std::size_t(x)] == 'X') {
                    mask.ink[std::size_t(y) * mask.width + left + x] = 1;
                }
            }
        }
        left += glyphWidth + spacing;
    }
    return mask;
}

Image letter(const Font& font, const std::string& text, const LetterStyle& style) {
    const InkMask mask = inkOf(font, text, style.spacing);
    const int s = style.scale;
    const int rim = style.outlineWidth;
    // The rim needs room on both sides, the shadow only right and below. A mask 40 cells wide at
    // scale 10, rim 4 and shadow 6 gives 400 + 8 + 6 = 414 pixels.
    const int width = mask.width * s + 2 * rim + style.shadowOffset;
    const int height = mask.height * s + 2 * rim + style.shadowOffset;
    const auto inkAt = [&](int x, int y) {  // in picture pixels, without the rim
        x -= rim;
        y -= rim;
        // The sign is tested before dividing, because integer division rounds towards zero: -1 /
        // 10 is 0 and would read as the first cell.
        return x >= 0 && y >= 0 && mask.at(x / s, y / s);
    };
    // True for the ink itself as well as the rim around it, since the search includes offset (0,
    // 0).
    const auto rimAt = [&](int x, int y) {
        for (int dy = -rim; dy <= rim; ++dy) {
            for (int dx = -rim; dx <= rim; ++dx) {
                // Round the rim's corners a little so it does not look boxed.
                if (rim >= 2 && std::abs(dx) == rim && std::abs(dy) == rim) continue;
                if (inkAt(x + dx, y + dy)) return true;
            }
        }
        return false;
    };
    Image out(width, height);
    const int off = style.shadowOffset;
    // The shadow is laid down first, so that the letters drawn in the second pass cover it.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (off > 0 && rimAt(x - off, y - off)) out.at(x, y) = style.shadow;
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!rimAt(x, y)) continue;
            if (!inkAt(x, y)) {
                out.at(x, y) = style.outline;
                continue;
            }
            // Runs from 0 on the first ink row to 1 on the last: with 8 font rows at scale 10, y -
            // rim goes from 0 to 79 and is divided by 79.
            const double t = mask.height > 1 ? double(y - rim) / (mask.height * s - 1) : 0.0;
            Rgb c = mix(style.top, style.bottom, t);
            // A bright lip along the upper edge of every stroke, a darker one along the lower.
            const int lip = std::max(1, s / 4);
            // No ink a lip's height above means this pixel lies near a stroke's upper edge. The
            // lip is 2 pixels at scale 10 and 1 at scale 3.
            if (!inkAt(x, y - lip))
                c = style.highlight;
            else if (!inkAt(x, y + lip))
                c = mix(c, style.outline, 0.35);
            out.at(x, y) = c;
        }
    }
    return out;
}

}  // namespace assets
