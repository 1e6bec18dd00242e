// The renderer behind PresentScreen.
#pragma once

struct SDL_Window;

namespace kit {

struct ScreenRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The largest rectangle of the picture's proportions centred in the output; the rest are black
// bars.
ScreenRect letterboxRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// Renderer (vsync), streaming RGB565 texture of the picture's size, and the pacing decision;
// logs the renderer line, or the reason on failure.
bool presentStart(SDL_Window* window, int width, int height);
void presentStop();

}  // namespace kit
