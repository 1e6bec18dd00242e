// Focus and the close request.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "kit/kit.h"
#include "kit_session.h"

namespace {

// An exit status keeps the low eight bits, so -1 arrives as 255.
constexpr int kExitAfterClose = 255;  // exit(-1)

void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

using Messages = KitSession;

// While the main thread is inside the call, a second thread plays the user and brings the window
// back after 100 ms. A call that is never released would hang the test rather than fail it.
TEST_F(Messages, InactiveWindowHoldsTheWaitingOperationsUntilFocusReturns) {
    struct Case {
        const char* name;
        SDL_WindowEventID leave;
        SDL_WindowEventID back;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"PumpMessages after focus lost", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
         [] { PumpMessages(); }},
        {"PumpMessages after minimising", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
         [] { PumpMessages(); }},
        {"IsKeyDown(1)", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
         [] { IsKeyDown(1); }},
        {"WaitMilliseconds(1)", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
         [] { WaitMilliseconds(1); }},
        {"PresentScreen", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
         [] {
             PumpMessages();  // takes the focus loss; PresentScreen itself only waits
             PresentScreen();
         }},
    };
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    for (const Case& c : cases) {
        // Takes events that are still queued, such as the new window's own before the first case,
        // so that the leave event is the next one seen.
        PumpMessages();
        pushWindowEvent(c.leave);
        std::atomic<bool> backSent{false};
        std::thread player([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            backSent = true;
            pushWindowEvent(c.back);
        });
        c.call();
        // The thread uses backSent and c by reference, so it has to finish before this pass of the
        // loop ends. Destroying it unjoined would call std::terminate.
        player.join();
        EXPECT_TRUE(backSent) << c.name << " returned while the window was inactive";
        EXPECT_EQ(PumpMessages(), 0) << "PumpMessages once active again, after " << c.name;
    }
}

// Runs in a child because the close request ends the whole process. The test does not start the
// kit itself, so the lock is free for the child.
TEST_F(Messages, ClosingTheWindowEndsTheProcessWithMinusOne) {
    struct Case {
        const char* mode;
        const char* returnedMarker;  // the call that took the close request returned first
        bool markerExpected;
    };
    // In the first three modes the call that takes the request returns, and the child's next kit
    // call exits. With an inactive window the exit comes from within the holding call, so no
    // marker appears.
    const Case cases[] = {
        {"quit", "pump-returned", true},
        {"window-close", "pump-returned", true},
        {"close-in-wait", "wait-returned", true},
        {"close-while-inactive", "pump-returned", false},
    };
    for (const Case& c : cases) {
        // Three modes share one marker name, and the child writes it into this same directory. A
        // file left by window-close would spoil the check that close-while-inactive leaves none.
        std::filesystem::remove(c.returnedMarker);
        EXPECT_EQ(runChild(c.mode), kExitAfterClose) << "exit code of child \"" << c.mode << "\"";
        EXPECT_EQ(std::filesystem::exists(c.returnedMarker), c.markerExpected)
            << "child \"" << c.mode << "\": " << c.returnedMarker;
        EXPECT_NE(readLog().find("The window was closed"), std::string::npos)
            << "AppLog.txt of child \"" << c.mode << "\":\n"
            << readLog();
    }
}

}  // namespace
