// The default font: a fixed-pitch bold face at 16 px, its printable ASCII glyphs rasterised
// once without anti-aliasing and kept as runs of ink.
#pragma once

#include <array>
#include <string>

#include "kit/image_runs.h"

namespace kit {

inline constexpr int kFontPixelHeight = 16;
inline constexpr char kFirstGlyph = ' ';
inline constexpr char kLastGlyph = '~';

struct Glyph {
    int left = 0;  // from the pen position to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top edge
    int width = 0;
    int height = 0;
    RunRows ink;
};

struct FontCache {
    int ascender = 0;  // from the line's top to the baseline
    int advance = 0;   // the same for every character
    std::array<Glyph, kLastGlyph - kFirstGlyph + 1> glyphs;
};

// Finds "monospace:bold" through fontconfig and rasterises it. False with the reason when no
// usable font is found; `file` names the font file tried.
bool loadDefaultFont(FontCache& font, std::string& file, std::string& reason);

}  // namespace kit
