// PresentScreen: a frame equal to the one on screen is not drawn again, unless the window lost
// its contents.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/kit.h"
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

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

// The window's middle pixel, as the dummy driver keeps it after a present.
Rgb shownAtCentre() {
    SDL_Surface* surface = SDL_GetWindowSurface(kit::kitWindow());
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

    kit::backBuffer().pixels[kit::backBuffer().pixels.size() - 1] = kBlue565;
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen after one pixel changed";
    EXPECT_EQ(shownAtCentre(), kRed) << "a frame with one changed pixel is drawn whole";

    fillBackBuffer(kBlue565);
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen of a blue frame";
    EXPECT_EQ(shownAtCentre(), kBlue) << "window after presenting a blue frame";
}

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
