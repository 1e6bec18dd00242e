// The busy play frame composed without our kit: plain SDL surfaces in RGB565 with a magenta
// colour key and RLE acceleration, blitted with SDL_BlitSurface in the game's order.
#pragma once

#include <cstdint>

namespace bench {

// Surfaces from the pixels the kit decoded (the same pictures) and glyphs from the same font.
// False when a surface cannot be made.
bool sdlFrameStart();
void sdlFrameStop();

// DrawScene, DrawStatusBar and DrawOverlay of the busy frame, into the reference's own
// 640 x 480 surface.
void sdlDrawFrame();

int sdlFontAdvance();  // of the default font, as the kit draws it
int sdlFontHeight();

// The reference's picture, to check that it matches the kit's.
const std::uint16_t* sdlFramePixels();

}  // namespace bench
