// The window and the kit's life: InitializeKit brings the parts up in order, and one tear-down
// takes them down again (ShutdownKit, a failed start, or the player closing the window).
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "kit/audio.h"
#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/graphs.h"
#include "kit/input.h"
#include "kit/instance_lock.h"
#include "kit/kit.h"
#include "kit/lasting.h"
#include "kit/log.h"
#include "kit/present.h"
#include "kit/random.h"
#include "kit/text.h"

namespace kit {
namespace {

constexpr int kLargestSide = 8192;
constexpr int kBackBufferBits = 16;  // the back buffer is RGB565

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct WindowState {
    DisplayMode mode;
    std::string caption;
    InstanceLock lock;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    bool textStarted = false;
    bool audioStarted = false;
    bool running = false;
};
Lasting<WindowState> lastingWindow;
WindowState& windowState = lastingWindow.get();

void setHints() {
    // The window is topmost and covers the desktop: left on screen it would hide the program
    // the player switched to.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
}

void logReport(SDL_Window* window) {
    SDL_version linked;
    SDL_GetVersion(&linked);
    logLine("SDL %d.%d.%d", linked.major, linked.minor, linked.patch);
    logLine("Video driver: %s", SDL_GetCurrentVideoDriver());
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
        if (desktop.refresh_rate > 0) {
            logLine("Display: %d x %d at %d Hz", desktop.w, desktop.h, desktop.refresh_rate);
        } else {
            logLine("Display: %d x %d, refresh rate unknown", desktop.w, desktop.h);
        }
    }
}

int failStart() {
    tearDown();
    return -1;
}

}  // namespace

const DisplayMode& displayMode() {
    return windowState.mode;
}
bool kitRunning() {
    return windowState.running;
}
SDL_Window* kitWindow() {
    return windowState.window.get();
}

void tearDown() {
    if (windowState.audioStarted) audioStop();
    inputStop();
    graphsShutdown();
    if (windowState.textStarted) textStop();
    presentStop();
    backBufferDestroy();
    windowState.window.reset();
    SDL_Quit();
    windowState.lock.release();
    windowState.textStarted = false;
    windowState.audioStarted = false;
    windowState.running = false;
}

}  // namespace kit

int SetScreenMode(int width, int height, int bits) {
    kit::windowState.mode = {width, height, bits};
    return 0;
}

int SetWindowCaption(const char* text) {
    kit::windowState.caption = text != nullptr ? text : "";
    if (kit::windowState.window) {
        SDL_SetWindowTitle(kit::windowState.window.get(), kit::windowState.caption.c_str());
    }
    return 0;
}

int InitializeKit() {
    using namespace kit;
    WindowState& state = windowState;
    if (state.running) return 0;

    // Before the log: a second copy must leave the running copy's log alone.
    std::string lockProblem;
    if (state.lock.acquire(lockProblem) == InstanceLock::Result::busy) std::exit(0);
    logBegin();
    if (!lockProblem.empty()) logLine("No single-instance lock (%s)", lockProblem.c_str());

    const DisplayMode& mode = state.mode;
    if (mode.width <= 0 || mode.height <= 0 || mode.width > kLargestSide ||
        mode.height > kLargestSide || mode.bits != kBackBufferBits) {
        logLine("Screen mode %d x %d, %d bits is not supported", mode.width, mode.height,
                mode.bits);
        return failStart();
    }

    setHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logLine("The display could not be opened: %s", SDL_GetError());
        return failStart();
    }
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        logLine("No joysticks or game controllers: %s", SDL_GetError());
    }

    // Full-screen over the desktop; sized to the display as well, so that without a window
    // manager (which would apply the full-screen state) the window still covers it.
    SDL_Rect bounds{SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mode.width, mode.height};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        bounds = {SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, mode.width, mode.height};
    }
    state.window.reset(SDL_CreateWindow(
        state.caption.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
        SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP));
    if (!state.window) {
        logLine("The window could not be created: %s", SDL_GetError());
        return failStart();
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StopTextInput();

    logReport(state.window.get());
    if (!presentStart(state.window.get(), mode.width, mode.height)) return failStart();
    backBufferCreate(mode.width, mode.height);
    inputStart();
    messagesStart();
    state.running = true;

    state.textStarted = true;
    textStart();
    state.audioStarted = true;
    audioStart();
    randomSeed(SDL_GetTicks());
    return 0;
}

int ShutdownKit() {
    if (kit::windowState.running) kit::tearDown();
    return 0;
}
