/*
 * Checks where a 640 x 480 picture lands in outputs of other sizes: scaled with its shape kept,
 * centred, and rounded down to whole pixels.
 */
#include <gtest/gtest.h>

#include "kit/present.h"

namespace {

TEST(Letterbox, KeepsFourByThreeCentredWithBlackBars) {
    struct Case {
        int outputWidth, outputHeight;
        kit::ScreenRect expected;
    };
    // For 1280 x 1024 the width limits: 1280 * 480 / 640 = 960 rows, leaving (1024 - 960) / 2 = 32
    // above. For 320 x 200 the height limits: 200 * 640 / 480 = 266.7 becomes 266 columns, leaving
    // (320 - 266) / 2 = 27 at the left.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},        // exact
        {1024, 768, {0, 0, 1024, 768}},      // 4:3, scaled
        {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
        {1280, 1024, {0, 32, 1280, 960}},    // bars above and below
        {2560, 1080, {560, 0, 1440, 1080}},  // ultra-wide
        {641, 480, {0, 0, 640, 480}},        // odd width: bar of one column at the right
        {320, 200, {27, 0, 266, 200}},       // smaller than the picture
    };
    for (const Case& c : cases) {
        const kit::ScreenRect rect = kit::letterboxRect(c.outputWidth, c.outputHeight, 640, 480);
        const std::string name = "letterboxRect(" + std::to_string(c.outputWidth) + ", " +
                                 std::to_string(c.outputHeight) + ", 640, 480)";
        EXPECT_EQ(rect.x, c.expected.x) << name << " x";
        EXPECT_EQ(rect.y, c.expected.y) << name << " y";
        EXPECT_EQ(rect.w, c.expected.w) << name << " w";
        EXPECT_EQ(rect.h, c.expected.h) << name << " h";
    }
}

TEST(Letterbox, EmptyOutputGivesAnEmptyRect) {
    // Just the size is pinned here; the position of an empty rectangle is left open.
    const kit::ScreenRect rect = kit::letterboxRect(0, 0, 640, 480);
    EXPECT_EQ(rect.w, 0) << "letterboxRect(0, 0, 640, 480) w";
    EXPECT_EQ(rect.h, 0) << "letterboxRect(0, 0, 640, 480) h";
}

}  // namespace
