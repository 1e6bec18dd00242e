// The game's own pixel font and the lettering drawn with it.
//
// Font file: "height N", then blocks "glyph C" (C one character, or "space") of N rows of
// 'X' (ink) and '.' (paper), all rows of a glyph equally wide.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/make_assets/picture_image.h"

namespace assets {

struct Font {
    int height = 0;
    std::map<char, std::vector<std::string>> glyphs;
};

Font loadFont(const std::string& path);  // throws on a bad source

// Ink of a text, one cell per font pixel: 1 ink, 0 paper. Throws for a missing glyph.
struct InkMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
    bool at(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && ink[std::size_t(y) * width + x];
    }
};
InkMask inkOf(const Font& font, const std::string& text, int spacing = 1);

struct LetterStyle {
    int scale = 3;         // screen pixels per font pixel
    Rgb top, bottom;       // fill, from the top row of the font to its bottom row
    Rgb highlight;         // upper edge of each stroke
    Rgb outline;           // dark rim around the letters
    int outlineWidth = 2;  // pixels
    Rgb shadow;            // cast down and to the right
    int shadowOffset = 2;  // pixels; 0 for none
    int spacing = 1;       // font pixels between letters
};

// The text in that style on a transparent ground, as small as it fits.
Image letter(const Font& font, const std::string& text, const LetterStyle& style);

}  // namespace assets
