// The painted pictures of the game, each from the palette (and the font where it is lettered).
#pragma once

#include <string>
#include <vector>

#include "tools/make_assets/picture_font.h"
#include "tools/make_assets/picture_image.h"
#include "tools/make_assets/picture_palette.h"

namespace assets {

// The loft seen from inside, 640 x 480, opaque: behind the opening, the title and the ranking.
Image paintLoft(const Palette& palette);
// The opening's five frames over the loft: moonlight falling in, a little more each frame.
std::vector<Image> paintMoonrise(const Image& loft, const Palette& palette);
// The name over the loft, with the lantern-bearer standing at the right; the menu corner free.
Image paintTitle(const Image& loft, const Font& font, const Palette& palette, const Image& bearer);
// Drawn at (111, 80) over loft and title: a smoked-glass board that the ranking lines read on.
Image paintRankingBoard(const Image& loftAndTitle, const Font& font, const Palette& palette);

inline constexpr int kBoardX = 111, kBoardY = 80;

// The play screen.
Image paintField(const Palette& palette);  // floorboards under moonlight, 640 x 480, opaque
Image paintFrame(const Palette& palette);  // the border over the field, dark strip on top
Image paintPanel(const Palette& palette);  // the plaque behind the five lanterns of lives

// Lettered signs.
Image paintMenuEntry(const Font& font, const Palette& palette, const std::string& text,
                     int leftPad);
Image paintReadyTag(const Font& font, const Palette& palette);
Image paintStartBurst(const Font& font, const Palette& palette);  // 100 x 100, meant to be enlarged

// The great moth that comes after every tenth kill.
Image paintBoss(const Palette& palette);

}  // namespace assets
