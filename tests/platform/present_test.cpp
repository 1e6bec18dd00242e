// PresentScreen: a frame equal to the one on screen is not drawn again, unless the window lost
// its contents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/kit.h"
#include "kit/present.h"
#include "kit_session.h"

namespace {

constexpr std::uint16_t kRed565 = 0xF800;
constexpr std::uint16_t kBlue565 = 0x001F;

struct Rgb {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    bool operator==(const Rgb&) const = default;
};

// Uint8 is a character type, so without the int the stream would print characters instead of
// numbers in failure messages.
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// The window's middle pixel, as the dummy driver keeps it after a present.
Rgb shownAtCentre() {
    SDL_Surface* surface = SDL_GetWindowSurface(kit::kitWindow());
    // No test expects {1, 2, 3}, so a surface that cannot be read fails the comparison instead of
    // passing by chance.
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return {1, 2, 3};
    const auto* row =
        static_cast<const Uint8*>(surface->pixels) + (surface->h / 2) * surface->pitch;
    Uint32 pixel = 0;
    std::copy_n(row + (surface->w / 2) * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel, reinterpret_cast<Uint8*>(&pixel));
    SDL_UnlockSurface(surface);
    Rgb c;
    SDL_GetRGB(pixel, surface->format, &c.r, &c.g, &c.b);
    return c;
}

// Something other than the kit draws over the window, as a covering window would.
void paintWindowGreen() {
    // Draws without the kit's knowledge, so its record of the last frame stays as it was. Green
    // still there after PresentScreen means that the draw was skipped.
    SDL_Surface* surface = SDL_GetWindowSurface(kit::kitWindow());
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
}

void fillBackBuffer(std::uint16_t colour) {
    std::vector<std::uint16_t>& pixels = kit::backBuffer().pixels;
    std::fill(pixels.begin(), pixels.end(), colour);
}

void pushEvent(Uint32 type, SDL_WindowEventID windowEvent) {
    SDL_Event event{};
    event.type = type;
    event.window.event = static_cast<Uint8>(windowEvent);
    SDL_PushEvent(&event);
}

using Present = KitSession;

TEST_F(Present, UnchangedFrameIsSkippedAndAChangedOneShown) {
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    ASSERT_EQ(PumpMessages(), 0) << "PumpMessages takes the new window's own events";
    fillBackBuffer(kRed565);
    ASSERT_EQ(PresentScreen(), 0) << "first PresentScreen of a red frame";
    EXPECT_EQ(shownAtCentre(), kRed) << "window after the first present of a red frame";

    paintWindowGreen();
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen of the same red frame";
    EXPECT_EQ(shownAtCentre(), kGreen) << "an unchanged frame is not drawn again";

    // The last pixel lies in a corner, far from the centre that is read. Red at the centre, where
    // green was, shows both that the comparison reaches the end of the buffer and that the whole
    // frame is drawn.
    kit::backBuffer().pixels[kit::backBuffer().pixels.size() - 1] = kBlue565;
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen after one pixel changed";
    EXPECT_EQ(shownAtCentre(), kRed) << "a frame with one changed pixel is drawn whole";

    fillBackBuffer(kBlue565);
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen of a blue frame";
    EXPECT_EQ(shownAtCentre(), kBlue) << "window after presenting a blue frame";
}

// The back buffer stays red throughout, so a redraw has to come from the pushed event. Each case
// presents twice: the first call must use up the redraw request, the second must find the frame
// unchanged and leave the green.
TEST_F(Present, LostWindowContentsForceARedrawOfTheSameFrame) {
    struct Case {
        const char* name;
        Uint32 type;
        SDL_WindowEventID windowEvent;
    };
    const Case cases[] = {
        {"exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED},
        {"size changed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SIZE_CHANGED},
        {"shown", SDL_WINDOWEVENT, SDL_WINDOWEVENT_SHOWN},
        {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED},
        {"render targets reset", SDL_RENDER_TARGETS_RESET, SDL_WINDOWEVENT_NONE},
        {"render device reset", SDL_RENDER_DEVICE_RESET, SDL_WINDOWEVENT_NONE},
    };
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    // If the new window's own events stayed queued, the first pass of the loop would take them
    // together with its pushed event, and the redraw could come from either.
    ASSERT_EQ(PumpMessages(), 0) << "PumpMessages takes the new window's own events";
    fillBackBuffer(kRed565);
    ASSERT_EQ(PresentScreen(), 0) << "first PresentScreen";
    for (const Case& c : cases) {
        paintWindowGreen();
        pushEvent(c.type, c.windowEvent);
        ASSERT_EQ(PumpMessages(), 0) << "PumpMessages with " << c.name;
        EXPECT_EQ(PresentScreen(), 0) << "PresentScreen after " << c.name;
        EXPECT_EQ(shownAtCentre(), kRed) << "the same frame is drawn again after " << c.name;

        paintWindowGreen();
        EXPECT_EQ(PresentScreen(), 0) << "second PresentScreen after " << c.name;
        EXPECT_EQ(shownAtCentre(), kGreen) << "one redraw only after " << c.name;
    }
}

// Each byte within one of the other's (SDL's own widening is one below ours in places).
bool closeTo(Uint32 a, Uint32 b) {
    for (int shift = 0; shift < 32; shift += 8) {
        // Widened to int before subtracting, so 0x00 against 0x01 gives -1 and not a large wrapped
        // number. The bytes are compared singly because whole values mislead: 0x0100 and 0x00FF
        // differ by 1, yet their low bytes differ by 255.
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference < -1 || difference > 1) return false;
    }
    return true;
}

using SurfacePointer = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// What SDL's own software stretch makes of the frame in a window of this surface's size.
SurfacePointer sdlStretch(kit::BackBuffer& buffer, const SDL_Surface& window) {
    // Wraps the buffer's pixels without copying them, at two bytes a pixel, so the buffer has to
    // stay in place while this surface is in use.
    SurfacePointer picture(
        SDL_CreateRGBSurfaceWithFormatFrom(buffer.pixels.data(), buffer.width, buffer.height, 16,
                                           buffer.width * 2, SDL_PIXELFORMAT_RGB565),
        SDL_FreeSurface);
    // A unique_ptr with a function pointer as its deleter cannot be default-constructed, so even a
    // null result has to name SDL_FreeSurface.
    if (!picture) return {nullptr, SDL_FreeSurface};
    // Converted before the stretch, so that the result has the window's pixel format and can be
    // compared value by value.
    SurfacePointer wide(SDL_ConvertSurfaceFormat(picture.get(), window.format->format, 0),
                        SDL_FreeSurface);
    SurfacePointer expected(
        SDL_CreateRGBSurfaceWithFormat(0, window.w, window.h, 32, window.format->format),
        SDL_FreeSurface);
    if (!wide || !expected) return {nullptr, SDL_FreeSurface};
    // Black stays in place outside the target, so the bars are compared along with the picture.
    SDL_FillRect(expected.get(), nullptr, SDL_MapRGB(expected->format, 0, 0, 0));
    // The reference takes its position from kit::letterboxRect and so tests scaling and colours,
    // not that rectangle; its numbers are pinned in letterbox_test.cpp.
    const kit::ScreenRect rect =
        kit::letterboxRect(window.w, window.h, buffer.width, buffer.height);
    SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
    if (SDL_BlitScaled(wide.get(), nullptr, expected.get(), &target) != 0) {
        return {nullptr, SDL_FreeSurface};
    }
    return expected;
}

TEST_F(Present, ScaledPictureIsSdlsNearestNeighbourStretchWithBlackBars) {
    struct Case {
        const char* name;
        int width, height;  // 0: the full-screen window as it starts
    };
    // The entry with 0 has to come first, because the later ones leave full screen and nothing
    // here goes back to it.
    const Case cases[] = {
        {"full screen 1024 x 768", 0, 0},
        {"window 800 x 480, bars left and right", 800, 480},
        {"window 640 x 600, bars above and below", 640, 600},
        {"window 400 x 240, half size with bars", 400, 240},
    };
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    kit::BackBuffer& buffer = kit::backBuffer();
    // Every column and row different, so that a column or row off by one shows.
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            // Red is x % 32, green is y % 64, and blue counts blocks of 32 columns and 64 rows. At
            // x = 33, y = 65 that gives 1, 1 and 1 + 1 = 2, or 0x0822. Columns 1 and 33 share
            // their red but differ in blue. At 640 x 480 the blue sum reaches 19 + 7 = 26, so it
            // does not wrap.
            buffer.pixels[static_cast<std::size_t>(y * buffer.width + x)] =
                static_cast<std::uint16_t>((x % 32) << 11 | (y % 64) << 5 | (x / 32 + y / 64) % 32);
        }
    }
    for (const Case& c : cases) {
        if (c.width > 0) {
            SDL_SetWindowFullscreen(kit::kitWindow(), 0);
            SDL_SetWindowSize(kit::kitWindow(), c.width, c.height);
        }
        // Pixels that PresentScreen does not write, in the bars as well, stay green and show up as
        // differences.
        paintWindowGreen();
        // The pattern is the same in each pass, so a later one would be skipped as unchanged; the
        // resize events taken here make the kit draw it again.
        ASSERT_EQ(PumpMessages(), 0) << "PumpMessages, " << c.name;
        ASSERT_EQ(PresentScreen(), 0) << "PresentScreen of the pattern, " << c.name;
        // Fetched anew in each pass, because a resize makes the earlier window surface invalid.
        SDL_Surface* window = SDL_GetWindowSurface(kit::kitWindow());
        ASSERT_NE(window, nullptr) << "SDL_GetWindowSurface, " << c.name << ": " << SDL_GetError();
        if (c.width > 0) {
            EXPECT_EQ(window->w, c.width) << "window surface width, " << c.name;
            EXPECT_EQ(window->h, c.height) << "window surface height, " << c.name;
        }
        const SurfacePointer expected = sdlStretch(buffer, *window);
        ASSERT_TRUE(expected) << "SDL's stretch, " << c.name << ": " << SDL_GetError();
        int wrong = 0;
        for (int y = 0; y < window->h; ++y) {
            const auto* shown = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(window->pixels) + y * window->pitch);
            const auto* reference = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
            for (int x = 0; x < window->w; ++x) {
                // The order around && matters: wrong goes up for mismatching pixels alone, and the
                // first three are reported singly, while the total is checked after the loops.
                if (!closeTo(shown[x], reference[x]) && ++wrong <= 3) {
                    ADD_FAILURE() << c.name << ": window pixel (" << x << ", " << y
                                  << ") after PresentScreen is 0x" << std::hex << shown[x]
                                  << ", SDL's stretch gives 0x" << reference[x] << std::dec;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << c.name << ": window pixels that differ from SDL's stretch";
    }
}

// The frame is black before and after the restart, so a kit that still remembered the last frame
// of its earlier run would skip the draw and leave the green.
TEST_F(Present, RestartedKitDrawsItsFirstFrame) {
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    ASSERT_EQ(PumpMessages(), 0) << "PumpMessages takes the new window's own events";
    fillBackBuffer(0);
    ASSERT_EQ(PresentScreen(), 0) << "PresentScreen of a black frame";
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit again";
    // The new window's own events are left queued: only the restart itself asks for the draw.
    paintWindowGreen();
    fillBackBuffer(0);
    EXPECT_EQ(PresentScreen(), 0) << "first PresentScreen after the restart";
    EXPECT_EQ(shownAtCentre(), (Rgb{0, 0, 0})) << "a restarted kit draws its first frame";
}

}  // namespace
