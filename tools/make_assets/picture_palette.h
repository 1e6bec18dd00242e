// The game's named palette: every figure is drawn from it, one character per colour.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tools/make_assets/picture_image.h"

namespace assets {

inline constexpr char kClearKey = '.';  // the transparent pixel in every grid

struct Palette {
    std::map<char, Rgb> byKey;
    std::map<std::string, Rgb, std::less<>> byName;

    Rgb operator[](std::string_view name) const;  // throws for a name not in the palette
};

// Lines "KEY NAME #RRGGBB"; throws with file and line on a bad or repeated entry.
Palette loadPalette(const std::string& path);

}  // namespace assets
