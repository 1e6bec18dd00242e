// InitializeKit and ShutdownKit: the log report, the window, start failures, one copy only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/kit.h"
#include "kit_session.h"

namespace {

// Has to match kReturnedNormally in child_main.cpp.
constexpr int kChildReturnedNormally = 3;

using Lifecycle = KitSession;

// Calls made before a start report -1 or 0 and come back without blocking. ShutdownKit counts as a
// success even then, and TearDown makes use of this, since it also runs after tests that never
// started the kit or have already stopped it.
TEST_F(Lifecycle, BeforeInitializeNothingRuns) {
    EXPECT_EQ(PumpMessages(), -1) << "PumpMessages before InitializeKit";
    EXPECT_EQ(PresentScreen(), -1) << "PresentScreen before InitializeKit";
    EXPECT_EQ(IsKeyDown(1), 0) << "IsKeyDown(1) before InitializeKit";
    EXPECT_EQ(WaitForKeyPress(), 0) << "WaitForKeyPress before InitializeKit returns at once";
    EXPECT_EQ(ShutdownKit(), 0) << "ShutdownKit before InitializeKit";
}

TEST_F(Lifecycle, StartsReportsAndShutsDown) {
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit under the dummy driver";
    const std::string log = readLog();
    // These texts depend on the dummy video driver that SetUp selects through the environment.
    for (const char* expected : {"SDL 2.", "Video driver: dummy", "Display: 1024 x 768",
                                 "Renderer: software, paced at 60 Hz"}) {
        EXPECT_NE(log.find(expected), std::string::npos)
            << "AppLog.txt after InitializeKit lacks \"" << expected << "\":\n"
            << log;
    }
    EXPECT_EQ(kit::backBuffer().width, 640) << "back buffer width after InitializeKit";
    EXPECT_EQ(kit::backBuffer().height, 480) << "back buffer height after InitializeKit";
    ASSERT_NE(kit::kitWindow(), nullptr) << "kitWindow after InitializeKit";
    EXPECT_NE(SDL_GetWindowFlags(kit::kitWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u)
        << "window flags after InitializeKit: desktop full screen";
    EXPECT_EQ(PumpMessages(), 0) << "PumpMessages while running";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PresentScreen(), 0) << "PresentScreen " << i;

    EXPECT_EQ(ShutdownKit(), 0) << "ShutdownKit";
    EXPECT_EQ(PumpMessages(), -1) << "PumpMessages after ShutdownKit";
    EXPECT_EQ(PresentScreen(), -1) << "PresentScreen after ShutdownKit";
    EXPECT_EQ(IsKeyDown(1), 0) << "IsKeyDown(1) after ShutdownKit";
    EXPECT_EQ(ShutdownKit(), 0) << "second ShutdownKit";

    // A stopped kit must be able to start again in the same process. This second run is left for
    // TearDown to stop.
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit again after ShutdownKit";
    EXPECT_EQ(PresentScreen(), 0) << "PresentScreen after the restart";
}

// SetUp has already set a caption, so the first check also shows that the latest one before the
// start wins. No window exists at that point, so the kit has to remember the text until it creates
// one.
TEST_F(Lifecycle, CaptionGoesToTheWindowBeforeAndAfterItExists) {
    SetWindowCaption("First caption");
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    EXPECT_STREQ(SDL_GetWindowTitle(kit::kitWindow()), "First caption")
        << "title after SetWindowCaption before InitializeKit";
    SetWindowCaption("Second caption");
    EXPECT_STREQ(SDL_GetWindowTitle(kit::kitWindow()), "Second caption")
        << "title after SetWindowCaption on the open window";
    SetWindowCaption(nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(kit::kitWindow()), "") << "SetWindowCaption(nullptr)";
}

// From the second case on, the kit starts in a process where the previous start failed, with no
// ShutdownKit in between, so a failed start has to clean up after itself.
TEST_F(Lifecycle, FailedStartGivesMinusOneAReasonAndTearsDown) {
    struct Case {
        const char* name;
        const char* videoDriver;
        kit::DisplayMode mode;
        const char* reason;  // expected in the log
    };
    const Case cases[] = {
        {"no such video driver", "no-such-driver", {640, 480, 16}, "display could not be opened"},
        {"zero-sized mode", "dummy", {0, 0, 16}, "0 x 0, 16 bits is not supported"},
        {"negative mode", "dummy", {-640, 480, 16}, "is not supported"},
        {"32-bit mode", "dummy", {640, 480, 32}, "640 x 480, 32 bits is not supported"},
    };
    for (const Case& c : cases) {
        ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        // The bad mode stays within this process. The child sets its own 640 x 480 at 16 bits, so
        // it can start while this mode is still in force here.
        SetScreenMode(c.mode.width, c.mode.height, c.mode.bits);
        EXPECT_EQ(InitializeKit(), -1) << "InitializeKit with " << c.name;
        // The log is read before the child runs, because the child works in the same folder and
        // has the same AppLog.txt.
        EXPECT_NE(readLog().find(c.reason), std::string::npos)
            << "AppLog.txt after " << c.name << " lacks \"" << c.reason << "\":\n"
            << readLog();
        EXPECT_FALSE(kit::kitRunning()) << "kitRunning after " << c.name;
        EXPECT_EQ(kit::kitWindow(), nullptr) << "window left after " << c.name;
        EXPECT_EQ(PumpMessages(), -1) << "PumpMessages after " << c.name;

        // Torn down means the lock is free again for another copy.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The child inherits the environment, so the driver had to be set back to dummy first.
        // Exit code 3 then shows that nothing left over from the failed start kept it out.
        EXPECT_EQ(runChild("init"), kChildReturnedNormally)
            << "a new copy after the failed start with " << c.name;
    }
}

// The child's main returns 3, 4 or 5, so a 0 means that the kit itself ended the process before
// main could return.
TEST_F(Lifecycle, SecondCopyEndsWithZeroAndLeavesTheLogAlone) {
    struct Case {
        const char* name;
        bool runtimeFolderSet;
    };
    const Case cases[] = {{"lock in XDG_RUNTIME_DIR", true},
                          {"lock in the temporary folder", false}};
    for (const Case& c : cases) {
        // Without a runtime folder the lock moves to the temporary folder. TMPDIR points that at
        // this test's own folder, so copies running elsewhere do not interfere. It is unset after
        // the loop, since TearDown deletes the folder and the next SetUp asks for the temporary
        // directory again.
        if (!c.runtimeFolderSet) {
            ::unsetenv("XDG_RUNTIME_DIR");
            ::setenv("TMPDIR", runtime_.c_str(), 1);
        }
        ASSERT_EQ(InitializeKit(), 0) << "first copy, " << c.name;
        const std::string report = readLog();
        EXPECT_EQ(runChild("init"), 0) << "second copy while the first runs, " << c.name;
        EXPECT_EQ(readLog(), report) << "first copy's log after the second start, " << c.name;
        // The shutdown belongs inside the loop: the child below must find the lock free, and the
        // next pass starts the kit afresh under the other setting.
        ShutdownKit();
        EXPECT_EQ(runChild("init"), kChildReturnedNormally)
            << "a copy after the first shut down, " << c.name;
    }
    ::unsetenv("TMPDIR");
}

}  // namespace
