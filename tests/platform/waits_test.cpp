#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "kit/kit.h"
#include "kit_session.h"

namespace {

using Waits = KitSession;

// SDL's clock, compared as signed 32-bit the way the kit does.
std::int32_t ticksSince(Uint32 start) {
    return static_cast<std::int32_t>(SDL_GetTicks() - start);
}

TEST_F(Waits, WaitMillisecondsLastsAtLeastItsTime) {
    for (bool running : {false, true}) {
        if (running) {
            ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
        }
        const Uint32 start = SDL_GetTicks();
        EXPECT_EQ(WaitMilliseconds(50), 0) << "WaitMilliseconds(50), kit running " << running;
        EXPECT_GE(ticksSince(start), 50)
            << "ticks after WaitMilliseconds(50), kit running " << running;
    }
}

TEST_F(Waits, PassedDeadlinesReturnAtOnce) {
    ASSERT_EQ(InitializeKit(), 0) << "InitializeKit";
    // INT_MIN is a deadline far in the past, not 24 days in the future.
    for (int ms : {0, -1, -1000, INT_MIN}) {
        EXPECT_EQ(WaitMilliseconds(ms), 0) << "WaitMilliseconds(" << ms << ")";
    }
}

}  // namespace
