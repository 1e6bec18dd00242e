// Drawing into the back buffer: colour values, the colour key, clipping and stretching.
#include <climits>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// Becomes 0xF81F in the back buffer, the value the keyed tests compare with.
constexpr Rgb kMagenta{255, 0, 255};
// Differs from 0, from the key and from the colours the tests draw, so an untouched pixel can be
// told from a cleared or drawn one.
constexpr std::uint16_t kBackground = 0x1234;

TEST(GetColorTest, PacksIntoRgb565) {
    // Red keeps its top 5 bits, green 6 and blue 5. (8, 4, 8) is the smallest colour that sets one
    // bit in each part, 0x0800 + 0x0020 + 0x0001 = 0x0821, and (7, 3, 7) falls to 0.
    const struct {
        int r, g, b;
        int expected;
    } cases[] = {
        {255, 255, 255, 0xFFFF}, {0, 0, 0, 0},        {255, 0, 0, 0xF800},
        {0, 255, 0, 0x07E0},     {0, 0, 255, 0x001F}, {255, 0, 255, 0xF81F},
        {8, 4, 8, 0x0821},       {7, 3, 7, 0},        {128, 128, 128, 0x8410},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetColor(c.r, c.g, c.b), c.expected)
            << "GetColor(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
}

TEST_F(GraphicsTest, ClearsAndDrawScreenSelection) {
    fillBackBuffer(kBackground);
    EXPECT_EQ(ClearDrawScreen(), 0) << "ClearDrawScreen";
    EXPECT_EQ(pixel(639, 479), 0) << "ClearDrawScreen fills with 0";
    // Filled again because the buffer is already 0 after the first clear, and the second one would
    // prove nothing.
    fillBackBuffer(kBackground);
    EXPECT_EQ(ClearDrawTarget(), 0) << "ClearDrawTarget";
    EXPECT_EQ(pixel(0, 0), 0) << "ClearDrawTarget fills with 0";
    EXPECT_EQ(SetDrawScreen(-2), 0) << "SetDrawScreen(-2): the back buffer";
    EXPECT_EQ(SetDrawScreen(-1), -1) << "SetDrawScreen(-1): no such screen";
    EXPECT_EQ(SetDrawScreen(0), -1) << "SetDrawScreen(0): no such screen";

    // Loaded while the back buffer still exists, so the handle is valid and the -1 results below
    // come from the missing buffer alone.
    const int handle = loadPicture(solidPicture(2, 2, Rgb{255, 255, 255}));
    kit::backBufferDestroy();
    EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1) << "DrawGraph without a back buffer";
    EXPECT_EQ(DrawExtendGraph(0, 0, 4, 4, handle, 1), -1) << "DrawExtendGraph without one";
    EXPECT_EQ(ClearDrawTarget(), -1) << "ClearDrawTarget without a back buffer";
    EXPECT_EQ(SetDrawScreen(-2), -1) << "SetDrawScreen(-2) without a back buffer";
    EXPECT_EQ(DrawString(0, 0, "A", 0xFFFF, 0), 0) << "DrawString without a back buffer";
}

TEST_F(GraphicsTest, ColourKeyOnAndOff) {
    Picture picture = solidPicture(3, 1, kMagenta);
    picture.at(1, 0) = Rgb{255, 0, 0};
    SetTransColor(255, 0, 255);
    const int handle = loadPicture(picture);

    fillBackBuffer(kBackground);
    DrawGraph(10, 10, handle, 1);
    EXPECT_EQ(pixel(10, 10), kBackground) << "keyed DrawGraph skips magenta at its left";
    EXPECT_EQ(pixel(11, 10), 0xF800) << "keyed DrawGraph draws red";
    EXPECT_EQ(pixel(12, 10), kBackground) << "keyed DrawGraph skips magenta at its right";
    DrawGraph(10, 10, handle, 0);
    EXPECT_EQ(pixel(10, 10), 0xF81F) << "DrawGraph with useTransparency 0 draws magenta";

    fillBackBuffer(kBackground);
    // The 3 x 1 picture covers 6 x 2 pixels, so each source pixel becomes a 2 x 2 block: magenta
    // at x 10 and 11, red at 12 and 13, magenta at 14 and 15.
    DrawExtendGraph(10, 10, 16, 12, handle, 1);
    EXPECT_EQ(pixel(10, 11), kBackground) << "keyed DrawExtendGraph skips magenta";
    EXPECT_EQ(pixel(12, 11), 0xF800) << "keyed DrawExtendGraph draws red";
    DrawExtendGraph(10, 10, 16, 12, handle, 0);
    EXPECT_EQ(pixel(10, 11), 0xF81F) << "DrawExtendGraph with useTransparency 0 draws magenta";

    // Rows that repeat a source row still show their own background through the key.
    fillBackBuffer(kBackground);
    // Marks the pixel at x 10 in row 11, which shows the same source row as row 10. If the stretch
    // copied the finished row above, 0x1234 would replace this mark.
    kit::backBuffer().pixels[11 * 640 + 10] = 0x0001;
    DrawExtendGraph(10, 10, 16, 12, handle, 1);
    EXPECT_EQ(pixel(10, 10), kBackground) << "keyed stretch, first row, through the key";
    EXPECT_EQ(pixel(10, 11), 0x0001) << "keyed stretch, repeated row, its own background";
}

TEST_F(GraphicsTest, EachImageKeepsTheKeyOfItsCreation) {
    Picture picture = solidPicture(3, 1, kMagenta);
    picture.at(1, 0) = Rgb{0, 0, 0};
    // 250 and 251 both shift down to 31 and 2 shifts to 0, which gives 0xF81F just like pure
    // magenta.
    picture.at(2, 0) = Rgb{250, 2, 251};          // a different colour, but magenta in 16 bits
    const int blackKeyed = loadPicture(picture);  // before any SetTransColor: black
    SetTransColor(255, 0, 255);
    const int magentaKeyed = loadPicture(picture);
    SetTransColor(0, 255, 0);  // later settings change neither

    fillBackBuffer(kBackground);
    // The same picture is drawn in two rows, one per key, so the pairs of checks differ only in
    // the key stored with each image.
    DrawGraph(0, 0, blackKeyed, 1);
    DrawGraph(0, 1, magentaKeyed, 1);
    EXPECT_EQ(pixel(0, 0), 0xF81F) << "black-keyed image draws magenta";
    EXPECT_EQ(pixel(1, 0), kBackground) << "black-keyed image skips black";
    EXPECT_EQ(pixel(0, 1), kBackground) << "magenta-keyed image skips magenta";
    EXPECT_EQ(pixel(1, 1), 0) << "magenta-keyed image draws black";
    EXPECT_EQ(pixel(2, 1), kBackground) << "the key is compared in 16 bits";
}

// 8 x 6 with a different colour per pixel and a transparent hole in the middle, so that
// runs are split and every pixel's place can be checked.
Picture patternPicture() {
    Picture picture = solidPicture(8, 6, Rgb{});
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Steps of 16 in red and 32 in green survive the rounding to 16 bits, so every pixel
            // outside the holes has its own value.
            picture.at(x, y) = Rgb{static_cast<std::uint8_t>(8 + x * 16),
                                   static_cast<std::uint8_t>(4 + y * 32), 200};
        }
    }
    // Two holes split row 2 into runs of 3 pixels on each side, and the one at (0, 5) makes the
    // last row begin with a transparent pixel.
    picture.at(3, 2) = picture.at(4, 2) = picture.at(0, 5) = kMagenta;
    return picture;
}

TEST_F(GraphicsTest, DrawGraphClipsAtEveryEdgeAndFarAway) {
    // The positions cover fully visible, cut at each edge and corner, just outside by zero pixels,
    // and far away. Near INT_MAX and INT_MIN, adding the picture's size or negating the position
    // would overflow an int.
    const struct {
        int x, y;
    } positions[] = {
        {0, 0},
        {100, 200},
        {-3, -2},
        {636, 476},
        {-7, 0},
        {0, -5},
        {639, 479},
        {632, 474},
        {640, 0},
        {0, 480},
        {-8, 0},
        {0, -6},
        {1280, 1280},
        {-100000, 5},
        {5, -100000},
        {INT_MAX, 0},
        {0, INT_MAX},
        {INT_MIN, 0},
        {0, INT_MIN},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN},
        {INT_MAX - 3, 10},
        {INT_MIN + 5, 10},
    };
    const Picture picture = patternPicture();
    SetTransColor(255, 0, 255);
    const int handle = loadPicture(picture);
    for (const int keyed : {1, 0}) {
        for (const auto& p : positions) {
            const std::string what = "DrawGraph(" + std::to_string(p.x) + ", " +
                                     std::to_string(p.y) + ", useTransparency " +
                                     std::to_string(keyed) + ")";
            fillBackBuffer(kBackground);
            ASSERT_EQ(DrawGraph(p.x, p.y, handle, keyed), 0) << what;
            int wrong = 0;
            for (int y = 0; y < 480; ++y) {
                for (int x = 0; x < 640; ++x) {
                    // Computed in 64 bits because x - INT_MIN doesn't fit in an int.
                    const std::int64_t u = std::int64_t{x} - p.x;
                    const std::int64_t v = std::int64_t{y} - p.y;
                    std::uint16_t expected = kBackground;
                    if (u >= 0 && u < 8 && v >= 0 && v < 6) {
                        const std::uint16_t source =
                            rgb565(picture.pixels[static_cast<std::size_t>(v * 8 + u)]);
                        // With the key off, magenta pixels are expected on screen like any others.
                        if (!keyed || source != 0xF81F) expected = source;
                    }
                    // Only wrong pixels raise the counter, and at most three are reported per
                    // position, since a misplaced picture would otherwise give thousands of
                    // messages.
                    if (pixel(x, y) != expected && ++wrong <= 3) {
                        ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is "
                                      << pixel(x, y) << ", expected " << expected;
                    }
                }
            }
        }
    }
}

// Runs of every length from 1 to 33 pixels, longest first in the second row, each pixel its
// own colour: short and long runs are copied differently, and a clipped run is cut at any
// point of its length.
TEST_F(GraphicsTest, KeyedDrawGraphCopiesRunsOfEveryLength) {
    constexpr int kLongest = 33;
    // The runs take 33 * 34 / 2 = 561 pixels and each is allowed one key pixel, so the picture is
    // 594 wide and still fits on the screen.
    constexpr int kWidth = kLongest * (kLongest + 1) / 2 + kLongest;
    Picture picture = solidPicture(kWidth, 2, kMagenta);
    for (int y = 0; y < 2; ++y) {
        int x = y == 0 ? 1 : 0;  // the first row starts with a key pixel, the second with a run
        for (int n = 1; n <= kLongest; ++n) {
            // The first row grows from 1 to 33 and the second shrinks from 33 to 1, so one left or
            // right edge cuts runs of different lengths in the two rows.
            const int length = y == 0 ? n : kLongest + 1 - n;
            for (int i = 0; i < length; ++i, ++x) {
                // Red counts through 32 columns and green moves on after each block of 32, so no
                // two pixels of a row share a colour. Blue stays at 8, which keeps every run pixel
                // different from the key.
                picture.at(x, y) = Rgb{static_cast<std::uint8_t>(x % 32 * 8),
                                       static_cast<std::uint8_t>(x / 32 * 12), 8};
            }
            // Leaves one key pixel between runs. Without it neighbouring runs would merge into a
            // longer one.
            ++x;
        }
    }
    SetTransColor(255, 0, 255);
    const int handle = loadPicture(picture);
    // At x 46 the picture ends exactly at the right edge, as 46 + 594 = 640, and at 47 it loses
    // one pixel. y 479 shows only the first row and x 639 only the first column.
    const struct {
        int x, y;
    } positions[] = {{0, 0},     {20, 100}, {46, 0},   {-1, 0},   {-7, 0},
                     {-300, 50}, {47, 0},   {60, 200}, {-5, 479}, {639, 10}};
    for (const auto& p : positions) {
        const std::string what = "keyed DrawGraph(" + std::to_string(p.x) + ", " +
                                 std::to_string(p.y) + ") of runs 1 to 33 pixels long";
        fillBackBuffer(kBackground);
        ASSERT_EQ(DrawGraph(p.x, p.y, handle, 1), 0) << what;
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int u = x - p.x;
                const int v = y - p.y;
                std::uint16_t expected = kBackground;
                if (u >= 0 && u < kWidth && v >= 0 && v < 2) {
                    const std::uint16_t source = rgb565(picture.at(u, v));
                    if (source != 0xF81F) expected = source;
                }
                if (pixel(x, y) != expected && ++wrong <= 3) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << pixel(x, y)
                                  << ", expected " << expected;
                }
            }
        }
    }
}

// Source pixel of destination pixel d for a stretch of `size` source pixels over
// [from, from + length): integer scales only, where the answer is unambiguous.
int sourceOf(std::int64_t d, std::int64_t from, std::int64_t length, int size) {
    // length / size is the whole-number scale. For 220 to 420 over 4 pixels it is 50, so
    // destination 270 gives (270 - 220) / 50 = 1. A length that is no multiple of size would give
    // wrong answers.
    return static_cast<int>((d - from) / (length / size));
}

TEST_F(GraphicsTest, DrawExtendGraphFillsExactlyItsClippedRectangle) {
    Picture picture = solidPicture(4, 4, Rgb{});
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // No colour here is black, the key in force before any SetTransColor, so the keyed
            // draw must fill the whole rectangle.
            picture.at(x, y) = Rgb{static_cast<std::uint8_t>(40 + 64 * x),
                                   static_cast<std::uint8_t>(40 + 64 * y), 8};
        }
    }
    const int handle = loadPicture(picture);
    // All widths and heights are multiples of 4, as sourceOf needs. The right and bottom edges are
    // exclusive.
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {0, 0, 4, 4},         {220, 140, 420, 340}, {120, 40, 520, 440}, {-80, -160, 720, 640},
        {600, 440, 680, 520}, {-40, -40, 40, 40},   {0, 0, 1280, 960},   {636, 0, 644, 8},
    };
    for (const auto& c : cases) {
        const std::string what = "DrawExtendGraph(" + std::to_string(c.x1) + ", " +
                                 std::to_string(c.y1) + ", " + std::to_string(c.x2) + ", " +
                                 std::to_string(c.y2) + ")";
        fillBackBuffer(kBackground);
        ASSERT_EQ(DrawExtendGraph(c.x1, c.y1, c.x2, c.y2, handle, 1), 0) << what;
        int wrong = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                std::uint16_t expected = kBackground;
                if (x >= c.x1 && x < c.x2 && y >= c.y1 && y < c.y2) {
                    // Measured from the unclipped left edge: for -80 to 720 the scale is 200, so
                    // screen column 120 shows source column 1. Clipping must not shift the source.
                    const int u = sourceOf(x, c.x1, c.x2 - c.x1, 4);
                    const int v = sourceOf(y, c.y1, c.y2 - c.y1, 4);
                    expected = rgb565(picture.at(u, v));
                }
                if (pixel(x, y) != expected && ++wrong <= 3) {
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << pixel(x, y)
                                  << ", expected " << expected;
                }
            }
        }
    }
}

TEST_F(GraphicsTest, DrawExtendGraphOfEmptyInvertedOrFarRectanglesDrawsNothing) {
    const int handle = loadPicture(solidPicture(4, 4, Rgb{255, 255, 255}));
    // The first rows are empty or inverted, the next three lie just outside the screen, and the
    // last ones sit at the ends of the int range.
    const struct {
        int x1, y1, x2, y2;
    } cases[] = {
        {10, 10, 10, 20},
        {10, 10, 20, 10},
        {20, 10, 10, 20},
        {10, 20, 20, 10},
        {20, 20, 10, 10},
        {640, 0, 700, 50},
        {-50, 0, 0, 50},
        {0, 480, 50, 600},
        {INT_MAX - 1, 0, INT_MAX, 9},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN + 9, INT_MIN + 9},
    };
    for (const auto& c : cases) {
        fillBackBuffer(kBackground);
        // A rectangle with nothing to draw counts as success, unlike a bad handle, which gives -1.
        EXPECT_EQ(DrawExtendGraph(c.x1, c.y1, c.x2, c.y2, handle, 1), 0)
            << "DrawExtendGraph(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ")";
        // The whole buffer is compared, as a mistake in clipping could write far from the
        // rectangle.
        const auto& pixels = kit::backBuffer().pixels;
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kBackground),
                  static_cast<std::ptrdiff_t>(pixels.size()))
            << "DrawExtendGraph(" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2
            << ") drew something";
    }
    fillBackBuffer(kBackground);
    // The width of this rectangle is 2^32 - 1, too large for an int, so it only works if the size
    // is computed in a wider type.
    EXPECT_EQ(DrawExtendGraph(INT_MIN, INT_MIN, INT_MAX, INT_MAX, handle, 1), 0)
        << "DrawExtendGraph over the whole int range";
    EXPECT_EQ(pixel(320, 240), 0xFFFF) << "the whole-range stretch covers the screen";
}

TEST_F(GraphicsTest, BadHandlesDrawNothing) {
    loadPicture(solidPicture(2, 2, Rgb{255, 255, 255}));  // handle 0 exists
    // -1 is what a failed load returns and 1 is the next handle not yet given out. The others are
    // far beyond the one image loaded.
    for (const int handle : {-1, 1, 2999, 3000, INT_MAX, INT_MIN}) {
        fillBackBuffer(kBackground);
        EXPECT_EQ(DrawGraph(0, 0, handle, 1), -1) << "DrawGraph of handle " << handle;
        EXPECT_EQ(DrawExtendGraph(0, 0, 9, 9, handle, 1), -1)
            << "DrawExtendGraph of handle " << handle;
        EXPECT_EQ(pixel(0, 0), kBackground) << "handle " << handle << " drew";
    }
}

}  // namespace
}  // namespace graphics_test
