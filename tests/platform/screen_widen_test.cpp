// The present's own RGB565 widening against SDL's conversion, for every 16-bit value. SDL
// widens some formats through a table of its own that is one below ours in places, so each
// channel may differ by one; alpha or the unused byte must be the same.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kit/screen_widen.h"

namespace {

constexpr int kSide = 256;  // 256 x 256 pixels: every RGB565 value once

// The index is the pixel: 256 x 256 gives 65536 entries, so i runs from 0 to 65535 and fits 16
// bits. The comparison below relies on this when it prints i as the source value.
std::vector<std::uint16_t> everyValue() {
    std::vector<std::uint16_t> pixels(kSide * kSide);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint16_t>(i);
    return pixels;
}

// Each byte within one of the other's.
bool closeTo(std::uint32_t a, std::uint32_t b) {
    // Going byte by byte keeps the check free of the channel order, which differs between formats.
    // Off by one in the red byte of ARGB8888 is already 0x10000 when whole words are subtracted.
    for (int shift = 0; shift < 32; shift += 8) {
        // Both bytes become int first, so 0x83 against 0x84 gives -1 and one test covers both
        // directions.
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference < -1 || difference > 1) return false;
    }
    return true;
}

TEST(ScreenWiden, MatchesSdlWithinOneForEveryValueInEveryWideFormat) {
    const struct {
        Uint32 format;
        const char* name;
    } formats[] = {
        {SDL_PIXELFORMAT_RGB888, "RGB888"},     {SDL_PIXELFORMAT_BGR888, "BGR888"},
        {SDL_PIXELFORMAT_RGBX8888, "RGBX8888"}, {SDL_PIXELFORMAT_BGRX8888, "BGRX8888"},
        {SDL_PIXELFORMAT_ARGB8888, "ARGB8888"}, {SDL_PIXELFORMAT_ABGR8888, "ABGR8888"},
        {SDL_PIXELFORMAT_RGBA8888, "RGBA8888"}, {SDL_PIXELFORMAT_BGRA8888, "BGRA8888"},
    };
    const std::vector<std::uint16_t> source = everyValue();
    for (const auto& f : formats) {
        kit::WideFormat wide;
        // The steps below need `wide` filled in, so a refused format ends the whole test, later
        // formats included.
        ASSERT_TRUE(kit::wideFormatOf(f.format, wide)) << "wideFormatOf(" << f.name << ")";
        std::vector<std::uint32_t> expected(source.size());
        // Pitches are in bytes: 256 pixels make 512 bytes per row at 2 bytes each and 1024 at 4.
        ASSERT_EQ(SDL_ConvertPixels(kSide, kSide, SDL_PIXELFORMAT_RGB565, source.data(), kSide * 2,
                                    f.format, expected.data(), kSide * 4),
                  0)
            << "SDL_ConvertPixels to " << f.name << ": " << SDL_GetError();
        std::vector<std::uint32_t> widened(source.size());
        kit::widenRows(source.data(), kSide * 2, widened.data(), kSide * 4, kSide, kSide, wide);
        int wrong = 0;
        for (std::size_t i = 0; i < source.size(); ++i) {
            // The right side of && runs only on a mismatch, so `wrong` counts bad pixels and at
            // most three per format are printed, not up to 65536.
            if (!closeTo(widened[i], expected[i]) && ++wrong <= 3) {
                ADD_FAILURE() << "widenRows to " << f.name << " of 0x" << std::hex << i
                              << " gives 0x" << widened[i] << ", SDL gives 0x" << expected[i];
            }
        }
    }
}

TEST(ScreenWiden, KeepsToEachRowsPitch) {
    // 3 x 2 pixels from rows of 4 into rows of 5: the padding on either side stays as it was.
    const std::vector<std::uint16_t> source = {0xFFFF, 0x0000, 0xF800, 0x1234,
                                               0x07E0, 0x001F, 0x8410, 0x1234};
    std::vector<std::uint32_t> out(10, 0xDEADBEEF);
    kit::WideFormat wide;
    ASSERT_TRUE(kit::wideFormatOf(SDL_PIXELFORMAT_ARGB8888, wide)) << "wideFormatOf(ARGB8888)";
    kit::widenRows(source.data(), 4 * 2, out.data(), 5 * 4, 3, 2, wide);
    // 0x8410 holds red 16, green 32 and blue 16. Repeating the top bits in the low ones gives 16 *
    // 8 + 16 / 4 = 132 (0x84) and 32 * 4 + 32 / 16 = 130 (0x82). These words must match exactly,
    // without the tolerance of one used against SDL.
    const std::vector<std::uint32_t> expected = {
        0xFFFFFFFF, 0xFF000000, 0xFFFF0000, 0xDEADBEEF, 0xDEADBEEF,
        0xFF00FF00, 0xFF0000FF, 0xFF848284, 0xDEADBEEF, 0xDEADBEEF,
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i], expected[i]) << "widenRows 3 x 2 with pitches 8 and 20, word " << i;
    }
}

TEST(ScreenWiden, NearestColumnIsTheOneUnderEachColumnsCentre) {
    struct Case {
        int sourceWidth;
        std::vector<int> expected;
    };
    // Column i should be (i + 0.5) * sourceWidth / 5, rounded down. For width 8 that is 0.8, 2.4,
    // 4, 5.6 and 7.2, hence 0, 2, 4, 5, 7.
    const Case cases[] = {
        {2, {0, 0, 1, 1, 1}},  // widened 2.5 times
        {5, {0, 1, 2, 3, 4}},  // same width
        {8, {0, 2, 4, 5, 7}},  // narrowed
        {640, {64, 192, 320, 448, 576}},
    };
    for (const Case& c : cases) {
        // No source column is -1, so an entry left unwritten cannot pass.
        std::vector<int> columns(5, -1);
        kit::nearestColumns(c.sourceWidth, 5, columns.data());
        EXPECT_EQ(columns, c.expected) << "nearestColumns(" << c.sourceWidth << ", 5)";
    }
    std::vector<int> columns(1024, -1);
    kit::nearestColumns(640, 1024, columns.data());
    EXPECT_EQ(columns.front(), 0) << "nearestColumns(640, 1024) first";
    // The last centre is 1023.5 * 640 / 1024 = 639.69, which rounds down to 639. An index of 640
    // would lie past the end of a 640-pixel row.
    EXPECT_EQ(columns.back(), 639) << "nearestColumns(640, 1024) last";
}

TEST(ScreenWiden, ScaledRowsRepeatTheirSourceAndKeepToThePitch) {
    // 2 x 2 pixels (rows of 3) to 3 x 5 in rows of 4: columns 1-2 show source column 1, rows
    // 2-4 source row 1.
    const std::vector<std::uint16_t> source = {0xF800, 0x07E0, 0x1234, 0x001F, 0xFFFF, 0x1234};
    std::vector<std::uint32_t> out(4 * 5, 0xDEADBEEF);
    kit::WideFormat wide;
    ASSERT_TRUE(kit::wideFormatOf(SDL_PIXELFORMAT_ARGB8888, wide)) << "wideFormatOf(ARGB8888)";
    std::vector<int> columns(3);
    kit::nearestColumns(2, 3, columns.data());
    std::vector<std::uint32_t> wideRow(2);
    kit::widenScaled(source.data(), 3 * 2, 2, 2, wideRow.data(), out.data(), 4 * 4, 3, 5,
                     columns.data(), wide);
    const std::uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF;
    const std::uint32_t white = 0xFFFFFFFF, pad = 0xDEADBEEF;
    const std::vector<std::uint32_t> expected = {
        red,  green, green, pad,  //
        red,  green, green, pad,  //
        blue, white, white, pad,  //
        blue, white, white, pad,  //
        blue, white, white, pad,
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i], expected[i]) << "widenScaled 2 x 2 to 3 x 5, pitch 16, word " << i;
    }
}

TEST(ScreenWiden, RefusesFormatsThatAreNotFourEightBitChannels) {
    // ARGB2101010 also takes four bytes per pixel, so the size alone cannot decide; its channels
    // are not eight bits wide. INDEX8 holds palette indexes and YV12 separate planes.
    const struct {
        Uint32 format;
        const char* name;
    } formats[] = {
        {SDL_PIXELFORMAT_RGB565, "RGB565"},
        {SDL_PIXELFORMAT_RGB24, "RGB24"},
        {SDL_PIXELFORMAT_ARGB2101010, "ARGB2101010"},
        {SDL_PIXELFORMAT_INDEX8, "INDEX8"},
        {SDL_PIXELFORMAT_YV12, "YV12"},
        {SDL_PIXELFORMAT_UNKNOWN, "UNKNOWN"},
    };
    for (const auto& f : formats) {
        kit::WideFormat wide;
        EXPECT_FALSE(kit::wideFormatOf(f.format, wide)) << "wideFormatOf(" << f.name << ")";
    }
}

}  // namespace
