// The draw target, its clearing, colour values and the drawing of images.
#include <algorithm>
#include <cstdint>

#include "kit/backbuffer.h"
#include "kit/blit.h"
#include "kit/display.h"
#include "kit/graphs.h"
#include "kit/kit.h"

namespace {

// The one screen number SetDrawScreen accepts; other values get -1 and leave the clip as it was.
constexpr int kBackBufferScreen = -2;

// Returns -1 when there is no back buffer. ClearDrawTarget passes that on, while ClearDrawScreen
// drops it and returns 0.
int clearBackBuffer() {
    kit::BackBuffer& buffer = kit::backBuffer();
    if (!kit::backBufferExists()) return -1;
    std::fill(buffer.pixels.begin(), buffer.pixels.end(), std::uint16_t{0});
    return 0;
}

}  // namespace

int SetDrawScreen(int screen) {
    kit::waitWhileInactive();
    if (screen != kBackBufferScreen || !kit::backBufferExists()) return -1;
    kit::BackBuffer& buffer = kit::backBuffer();
    // Selecting the screen also widens the clip to the whole buffer, so a narrower clip set
    // earlier is lost.
    buffer.clip = {0, 0, buffer.width, buffer.height};
    return 0;
}

int ClearDrawScreen() {
    kit::waitWhileInactive();
    clearBackBuffer();
    return 0;
}

int ClearDrawTarget() {
    return clearBackBuffer();
}

int GetColor(int r, int g, int b) {
    // Out-of-range components are clamped, not refused: (300, 128, -5) counts as (255, 128, 0) and
    // gives 0xFC00.
    return kit::packRgb565Clamped(r, g, b);
}

int DrawGraph(int x, int y, int handle, int useTransparency) {
    kit::waitWhileInactive();
    const kit::Graph* graph = kit::graphAt(handle);
    if (graph == nullptr || !kit::backBufferExists()) return -1;
    kit::blitPicture(kit::backBuffer(), graph->image, graph->opaque, x, y, useTransparency != 0);
    return 0;
}

int DrawExtendGraph(int x1, int y1, int x2, int y2, int handle, int useTransparency) {
    kit::waitWhileInactive();
    const kit::Graph* graph = kit::graphAt(handle);
    if (graph == nullptr || !kit::backBufferExists()) return -1;
    // Keying is asked for only when the picture has transparent pixels; a fully opaque one is
    // stretched without it.
    const bool keyed = useTransparency != 0 && graph->opaque.anyTransparent;
    kit::stretchPicture(kit::backBuffer(), graph->image, x1, y1, x2, y2, keyed, graph->transparent);
    return 0;
}
