/*
 * Checks RandomUpTo against MT19937: the order of the outputs, how one output is scaled to n, and
 * the bounds of the result. Each test sets a seed first, because the generator's state carries
 * over from call to call.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "kit/kit.h"
#include "kit/random.h"

namespace {

constexpr std::uint32_t kStandardSeed = 5489;
// The first outputs of MT19937 with its standard seed, and its 10000th.
constexpr std::uint32_t kStandardOutputs[] = {3499211612u, 581869302u,  3890346734u, 3586334585u,
                                              545404204u,  4161255391u, 3922919429u, 949333985u,
                                              2715962298u, 1323567403u};
constexpr std::uint32_t kTenThousandthOutput = 4123659995u;

TEST(RandomUpTo, FollowsTheStandardSequence) {
    kit::randomSeed(kStandardSeed);
    // n = INT_MAX scales by 2^31: the result is the output shifted right by one.
    for (std::size_t i = 0; i < std::size(kStandardOutputs); ++i) {
        EXPECT_EQ(RandomUpTo(INT_MAX), static_cast<int>(kStandardOutputs[i] >> 1))
            << "RandomUpTo(INT_MAX), output " << i + 1 << " after seed 5489";
    }
    // The checks above used outputs 1 to 10 and this loop drops 11 to 9999, so the next call takes
    // the 10000th. The count holds as long as a call uses exactly one output.
    for (int i = 11; i < 10000; ++i) RandomUpTo(INT_MAX);
    EXPECT_EQ(RandomUpTo(INT_MAX), static_cast<int>(kTenThousandthOutput >> 1))
        << "RandomUpTo(INT_MAX), output 10000 after seed 5489";
}

TEST(RandomUpTo, ScalesTheFirstOutputForEdgeValues) {
    struct Case {
        int n;
        int expected;  // from the first output 3499211612
    };
    // The first output is about 0.8147 of 2^32. For n of 0 or more it is scaled by n + 1 and
    // rounded down: 6 gives 7 * 0.8147 = 5.7, so 5, and 99 gives 81.47, so 81.
    const Case cases[] = {
        {0, 0},
        {-1, 0},
        {-2, -1},
        {1, 1},
        {6, 5},
        {99, 81},
        {-100, -81},
        {INT_MAX, 1749605806},
        {INT_MIN, -1749605806},
    };
    for (const Case& c : cases) {
        // Seeding again makes each case use the first output, whatever ran before it.
        kit::randomSeed(kStandardSeed);
        EXPECT_EQ(RandomUpTo(c.n), c.expected) << "RandomUpTo(" << c.n << ") after seed 5489";
    }
}

TEST(RandomUpTo, StaysInItsRange) {
    const int ns[] = {0, -1, 1, 6, 10, -2, -100, INT_MAX, INT_MIN};
    kit::randomSeed(12345);
    for (int n : ns) {
        // A negative n leaves out both n and 0: -100 allows -99 to -1, and -2 allows just -1. For
        // -1 nothing lies between, and the result is 0.
        const long long low = n >= 0 ? 0 : static_cast<long long>(n) + 1;
        const long long high = n >= 0 ? n : (n == -1 ? 0 : -1);
        for (int i = 0; i < 2000; ++i) {
            const int value = RandomUpTo(n);
            ASSERT_GE(value, low) << "RandomUpTo(" << n << ") draw " << i;
            ASSERT_LE(value, high) << "RandomUpTo(" << n << ") draw " << i;
        }
    }
}

}  // namespace
