// A copy of a game that the platform tests start as a child process, to see how it ends.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "kit/kit.h"

namespace {

// None of these is 0 or 255, so the parent can tell a return from main apart from an exit made
// inside the kit.
constexpr int kReturnedNormally = 3;
constexpr int kStartFailed = 4;
constexpr int kBadMode = 5;

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Leaves an empty file in the working directory, which outlives the process and tells the parent
// how far it got.
void touch(const char* name) {
    if (std::FILE* file = std::fopen(name, "w")) std::fclose(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return kBadMode;
    const char* mode = argv[1];
    SetScreenMode(640, 480, 16);
    SetWindowCaption("Quenloft");
    if (InitializeKit() != 0) return kStartFailed;

    if (std::strcmp(mode, "init") == 0) {
        // Nothing more: a start that got through.
    } else if (std::strcmp(mode, "quit") == 0) {
        pushQuit();
        if (PumpMessages() == -1) touch("pump-returned");
        // This call is expected to end the process. If it returned, the child would go on to
        // ShutdownKit and exit with 3 instead of 255.
        PumpMessages();
    } else if (std::strcmp(mode, "window-close") == 0) {
        pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        if (PumpMessages() == -1) touch("pump-returned");
        PumpMessages();
    } else if (std::strcmp(mode, "close-in-wait") == 0) {
        pushQuit();
        WaitMilliseconds(60000);
        touch("wait-returned");
        IsKeyDown(1);
    } else if (std::strcmp(mode, "close-while-inactive") == 0) {
        pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        std::thread closer([] {
            // The delay gives the main thread time to take the focus loss first, so that the quit
            // arrives while PumpMessages is holding.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pushQuit();
        });
        // Without detach, a PumpMessages that returned would lead to the destructor of a joinable
        // thread, which calls std::terminate.
        closer.detach();
        PumpMessages();
        touch("pump-returned");
        PumpMessages();
    } else {
        return kBadMode;
    }
    ShutdownKit();
    return kReturnedNormally;
}
