// Pixel-art figures from text grids.
//
// A figure file holds named grids of palette keys ("grid NAME W H" and H rows of W keys, '.'
// for transparent). With one grid and nothing else, that grid is the picture. Otherwise
// "image W H" starts a picture and these lines build it:
//   draw NAME X Y [mirror]         the grid with its top-left corner at (X, Y)
//   copy SX SY W H DX DY [mirror]  a part of the picture so far, to (DX, DY)
// "scale N" enlarges the finished picture N times, pixel for pixel. '#' starts a comment
// outside grid rows.
#pragma once

#include <string>

#include "tools/make_assets/picture_image.h"
#include "tools/make_assets/picture_palette.h"

namespace assets {

Image loadSprite(const std::string& path, const Palette& palette);  // throws on a bad source

}  // namespace assets
