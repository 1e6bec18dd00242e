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
// Drivers without a blocking event wait make SDL poll every millisecond; there we sleep in
// slices this long instead (they deliver no input worth a faster answer).
constexpr int kPollingSliceMs = 10;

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
        case SDL_WINDOWEVENT_RESTORED:
            messageState.active = true;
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

void waitForMessages(int timeoutMs) {
    if (timeoutMs <= 0) return;
    if (!kitRunning()) {
        SDL_Delay(static_cast<Uint32>(timeoutMs));
    } else if (messageState.driverBlocks) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
    } else {
        SDL_PumpEvents();
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
            SDL_Delay(static_cast<Uint32>(std::min(timeoutMs, kPollingSliceMs)));
        }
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
        waitForMessages(kInactivePollMs);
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
