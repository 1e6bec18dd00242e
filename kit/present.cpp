// PresentScreen: the back buffer goes to a streaming texture as it is, scaled with its proportions
// kept. Where the display gives no real vsync, the present paces itself to the refresh rate.
#include "kit/present.h"

#include <SDL.h>
#include <sys/prctl.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/kit.h"
#include "kit/lasting.h"
#include "kit/log.h"
#include "kit/screen_widen.h"

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFallbackRefreshHz = 60;
// Sleep to this short of the deadline, then spin. With the timer slack at its least the sleep
// overshoots by the scheduler's latency alone, mostly more than this: the spin is then skipped.
constexpr auto kSpinMargin = std::chrono::microseconds(50);

struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

struct PresentState {
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;  // after the renderer: freed first
    int width = 0;
    int height = 0;
    // SDL's software renderer stretches fast only between equal formats, so there the texture
    // takes the window's format and the back buffer is converted into it while uploading: by
    // our own loop for 32-bit formats (SDL's conversion allocates on every call).
    Uint32 textureFormat = SDL_PIXELFORMAT_RGB565;
    bool widened = false;
    WideFormat wideFormat;
    // The software renderer's own stretch costs more than scaling by hand, so there the
    // picture is scaled and widened straight into the window's surface instead.
    SDL_Window* window = nullptr;
    bool direct = false;
    Uint32 surfaceFormat = SDL_PIXELFORMAT_UNKNOWN;
    WideFormat surfaceWide;
    std::vector<int> columns;  // source column of each column of the scaled picture
    std::vector<std::uint32_t> wideRow;
    // What the screen shows: a frame equal to it is neither uploaded nor presented again,
    // unless the window lost its contents.
    std::vector<std::uint16_t> shown;
    bool redrawNeeded = true;
    bool paced = false;         // the display gives no vsync that can be trusted
    bool pacingEnabled = true;  // the benchmark switches it off to time the present alone
    Clock::duration period{};
    Clock::time_point lastPresent{};
};
Lasting<PresentState> lastingPresent;
PresentState& presentState = lastingPresent.get();

void waitUntil(Clock::time_point deadline) {
    if (deadline - Clock::now() > kSpinMargin) {
        std::this_thread::sleep_until(deadline - kSpinMargin);
    }
    while (Clock::now() < deadline) {
    }
}

// Keeps one refresh period between presents; a late frame restarts the cadence from now. A
// frame that was not presented had no vsync to wait for, so it is paced here in any case.
void pace(bool presented) {
    PresentState& state = presentState;
    const Clock::time_point now = Clock::now();
    if ((state.paced || !presented) && state.pacingEnabled) {
        const Clock::time_point due = state.lastPresent + state.period;
        if (now < due) {
            waitUntil(due);
            state.lastPresent = due;
            return;
        }
    }
    state.lastPresent = now;
}

bool upload(const BackBuffer& buffer) {
    PresentState& state = presentState;
    const int pitch = buffer.width * static_cast<int>(sizeof(std::uint16_t));
    if (state.textureFormat == SDL_PIXELFORMAT_RGB565) {
        return SDL_UpdateTexture(state.texture.get(), nullptr, buffer.pixels.data(), pitch) == 0;
    }
    void* pixels = nullptr;
    int texturePitch = 0;
    if (SDL_LockTexture(state.texture.get(), nullptr, &pixels, &texturePitch) != 0) return false;
    int converted = 0;
    if (state.widened) {
        widenRows(buffer.pixels.data(), pitch, pixels, texturePitch, buffer.width, buffer.height,
                  state.wideFormat);
    } else {
        converted = SDL_ConvertPixels(buffer.width, buffer.height, SDL_PIXELFORMAT_RGB565,
                                      buffer.pixels.data(), pitch, state.textureFormat, pixels,
                                      texturePitch);
    }
    SDL_UnlockTexture(state.texture.get());
    return converted == 0;
}

bool drawWithRenderer(const BackBuffer& buffer) {
    PresentState& state = presentState;
    if (!upload(buffer)) return false;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(state.renderer.get(), &outputWidth, &outputHeight);
    const ScreenRect rect = letterboxRect(outputWidth, outputHeight, state.width, state.height);
    // Without bars the picture covers every pixel, and the clear would only cost time.
    if (rect.w != outputWidth || rect.h != outputHeight) SDL_RenderClear(state.renderer.get());
    const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderCopy(state.renderer.get(), state.texture.get(), nullptr, &target);
    SDL_RenderPresent(state.renderer.get());
    return true;
}

void fillBars(SDL_Surface* surface, const ScreenRect& rect) {
    const int right = rect.x + rect.w;
    const int bottom = rect.y + rect.h;
    const SDL_Rect bars[] = {
        {0, 0, surface->w, rect.y},
        {0, bottom, surface->w, surface->h - bottom},
        {0, rect.y, rect.x, rect.h},
        {right, rect.y, surface->w - right, rect.h},
    };
    SDL_FillRects(surface, bars, 4, SDL_MapRGB(surface->format, 0, 0, 0));
}

bool drawIntoWindow(const BackBuffer& buffer) {
    PresentState& state = presentState;
    SDL_Surface* surface = SDL_GetWindowSurface(state.window);
    if (surface == nullptr) return false;
    if (surface->format->format != state.surfaceFormat) {
        if (!wideFormatOf(surface->format->format, state.surfaceWide)) {
            state.direct = false;
            return drawWithRenderer(buffer);
        }
        state.surfaceFormat = surface->format->format;
    }
    const ScreenRect rect = letterboxRect(surface->w, surface->h, state.width, state.height);
    if (rect.w <= 0 || rect.h <= 0) return true;  // nothing of the window to draw into
    if (state.columns.size() != static_cast<std::size_t>(rect.w)) {
        state.columns.resize(static_cast<std::size_t>(rect.w));
        nearestColumns(state.width, rect.w, state.columns.data());
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (rect.w != surface->w || rect.h != surface->h) fillBars(surface, rect);
    auto* origin = static_cast<unsigned char*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(rect.y) * surface->pitch +
                   static_cast<std::ptrdiff_t>(rect.x) * 4;
    widenScaled(buffer.pixels.data(), buffer.width * static_cast<int>(sizeof(std::uint16_t)),
                state.width, state.height, state.wideRow.data(), origin, surface->pitch, rect.w,
                rect.h, state.columns.data(), state.surfaceWide);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(state.window) == 0;
}

}  // namespace

ScreenRect letterboxRect(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return {0, 0, outputWidth > 0 ? outputWidth : 0, outputHeight > 0 ? outputHeight : 0};
    }
    const std::int64_t wideness = std::int64_t{outputWidth} * pictureHeight;
    const std::int64_t tallness = std::int64_t{outputHeight} * pictureWidth;
    ScreenRect rect;
    if (wideness > tallness) {  // bars left and right
        rect.h = outputHeight;
        rect.w = static_cast<int>(tallness / pictureHeight);
        rect.x = (outputWidth - rect.w) / 2;
    } else {  // bars above and below
        rect.w = outputWidth;
        rect.h = static_cast<int>(wideness / pictureWidth);
        rect.y = (outputHeight - rect.h) / 2;
    }
    return rect;
}

bool presentStart(SDL_Window* window, int width, int height) {
    PresentState& state = presentState;
    // The default slack of 50 us would make every paced sleep wake that much late; the waits
    // of this thread gain from it too.
    prctl(PR_SET_TIMERSLACK, 1UL);
    state.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC));
    if (!state.renderer) state.renderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (!state.renderer) {
        logLine("The renderer could not be created: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state.renderer.get(), &info);
    const bool software = std::strcmp(info.name, "software") == 0;
    const Uint32 windowFormat = SDL_GetWindowPixelFormat(window);
    state.textureFormat = SDL_PIXELFORMAT_RGB565;
    if (software && windowFormat != SDL_PIXELFORMAT_UNKNOWN) state.textureFormat = windowFormat;
    state.widened = state.textureFormat != SDL_PIXELFORMAT_RGB565 &&
                    wideFormatOf(state.textureFormat, state.wideFormat);
    state.texture.reset(SDL_CreateTexture(state.renderer.get(), state.textureFormat,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!state.texture) {
        logLine("The screen texture could not be created: %s", SDL_GetError());
        presentStop();
        return false;
    }
    SDL_SetTextureScaleMode(state.texture.get(), SDL_ScaleModeNearest);
    SDL_SetRenderDrawColor(state.renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
    state.width = width;
    state.height = height;
    state.window = window;
    state.direct = software && state.widened;
    state.surfaceFormat = SDL_PIXELFORMAT_UNKNOWN;
    state.columns.clear();
    state.wideRow.assign(static_cast<std::size_t>(width), 0);
    state.shown.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    state.redrawNeeded = true;

    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop);
    const int refreshHz = desktop.refresh_rate > 0 ? desktop.refresh_rate : kFallbackRefreshHz;
    // Headless drivers and Xvfb report no refresh rate; the software renderer claims vsync
    // without waiting for anything.
    state.paced =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0 || desktop.refresh_rate <= 0 || software;
    state.period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / refreshHz;
    state.lastPresent = {};
    logLine("Renderer: %s, %s at %d Hz%s", info.name, state.paced ? "paced" : "vsync", refreshHz,
            state.direct ? ", scaled into the window by the kit" : "");
    return true;
}

void presentStop() {
    presentState.texture.reset();
    presentState.renderer.reset();
    std::vector<std::uint16_t>().swap(presentState.shown);
    std::vector<int>().swap(presentState.columns);
    std::vector<std::uint32_t>().swap(presentState.wideRow);
    presentState.window = nullptr;
    presentState.direct = false;
}

void redrawNextPresent() {
    presentState.redrawNeeded = true;
}

void setPresentPacing(bool on) {
    presentState.pacingEnabled = on;
}

}  // namespace kit

int PresentScreen() {
    using namespace kit;
    waitWhileInactive();
    PresentState& state = presentState;
    const BackBuffer& buffer = backBuffer();
    if (!kitRunning() || !state.texture || buffer.width != state.width ||
        buffer.height != state.height) {
        return -1;
    }
    const std::size_t bytes = buffer.pixels.size() * sizeof(std::uint16_t);
    if (!state.redrawNeeded && std::memcmp(state.shown.data(), buffer.pixels.data(), bytes) == 0) {
        pace(false);
        return 0;
    }
    if (!(state.direct ? drawIntoWindow(buffer) : drawWithRenderer(buffer))) return -1;
    std::memcpy(state.shown.data(), buffer.pixels.data(), bytes);
    state.redrawNeeded = false;
    pace(true);
    return 0;
}
