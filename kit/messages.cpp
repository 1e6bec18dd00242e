// The window's messages: focus, minimising, the player's close request, pads coming and going.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kit/display.h"
#include "kit/input.h"
#include "kit/kit.h"
#include "kit/log.h"

namespace kit {
namespace {

constexpr int kInactivePollMs = 250;  // a safety net; focus events wake the wait at once
// SDL's event wait polls every millisecond on drivers that cannot block, and on any driver
// while a pad is open; there we sleep in slices instead. Messages such as a close request may
// wait a tenth of a second; a pad's press is looked for more often, so that it is not missed.
constexpr int kMessageSliceMs = 100;
constexpr int kPadSliceMs = 10;

struct MessageState {
    bool active = true;
    bool closed = false;
    bool driverBlocks = false;  // the video driver really sleeps in SDL_WaitEventTimeout
};
MessageState messageState;

bool isCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

void handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            messageState.active = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            messageState.active = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
            messageState.active = true;
            redrawNextPresent();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            redrawNextPresent();
            break;
        default:
            break;
    }
}

void endAfterClose() {
    std::exit(-1);
}

}  // namespace

void messagesStart() {
    messageState.active = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    messageState.driverBlocks = driver != nullptr && (std::strcmp(driver, "x11") == 0 ||
                                                      std::strcmp(driver, "wayland") == 0);
}

void waitForMessages(int timeoutMs, WaitFor what) {
    if (timeoutMs <= 0) return;
    if (!kitRunning()) {
        SDL_Delay(static_cast<Uint32>(timeoutMs));
        return;
    }
    const bool pads = padsOpen();
    if (messageState.driverBlocks && !pads) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return;
    }
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
        const int slice = pads && what == WaitFor::input ? kPadSliceMs : kMessageSliceMs;
        SDL_Delay(static_cast<Uint32>(std::min(timeoutMs, slice)));
    }
}
bool kitClosed() {
    return messageState.closed;
}

void processMessages() {
    if (messageState.closed) endAfterClose();
    if (!kitRunning()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (isCloseRequest(event)) {
            logLine("The window was closed");
            tearDown();
            messageState.closed = true;
            return;
        }
        switch (event.type) {
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redrawNextPresent();
                break;
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED:
                inputDeviceEvent(event);
                break;
            default:
                break;
        }
    }
}

void waitWhileInactive() {
    if (messageState.closed) endAfterClose();
    while (kitRunning() && !messageState.active) {
        waitForMessages(kInactivePollMs, WaitFor::messages);
        processMessages();
        if (messageState.closed) endAfterClose();
    }
}

}  // namespace kit

int PumpMessages() {
    kit::processMessages();
    if (!kit::kitRunning()) return -1;
    kit::waitWhileInactive();
    return 0;
}
