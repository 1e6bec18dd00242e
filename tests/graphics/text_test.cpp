// Text in the default font: where it lands, its colour, its clipping, and no font at all.
#include <climits>
#include <cstdlib>
#include <fstream>

#include "graphics_fixture.h"
#include "kit/text.h"

namespace graphics_test {
namespace {

// Ink of `colour` inside [left, right) x [top, bottom), and anything drawn outside it.
struct InkCount {
    int inside = 0;
    int outside = 0;
};

InkCount countInk(int left, int top, int right, int bottom) {
    InkCount count;
    const kit::BackBuffer& buffer = kit::backBuffer();
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            if (buffer.pixels[static_cast<std::size_t>(y) * buffer.width + x] == 0) continue;
            (x >= left && x < right && y >= top && y < bottom ? count.inside : count.outside)++;
        }
    }
    return count;
}

class TextTest : public GraphicsTest {
   protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        if (!kit::textStart()) GTEST_SKIP() << "no font on this machine";
    }
    void TearDown() override {
        kit::textStop();
        GraphicsTest::TearDown();
    }
};

TEST_F(TextTest, StartLogsTheFontFile) {
    const std::string log = readText("AppLog.txt");
    EXPECT_NE(log.find("Font: /"), std::string::npos) << "textStart logs the font's path: " << log;
}

TEST_F(TextTest, TextLiesInItsBoxBelowAndRightOfItsTopLeft) {
    // A line of 16 px type is at most about 24 high, a character at most 16 wide.
    const char* text = "HI-SCORE:1234567";
    EXPECT_EQ(DrawString(280, 10, text, 0xFFFF, 0), 0) << "DrawString";
    const InkCount ink = countInk(280, 10, 280 + 16 * 16, 10 + 24);
    EXPECT_GT(ink.inside, 100) << "DrawString(280, 10, " << text << ") put ink in its box";
    EXPECT_EQ(ink.outside, 0) << "DrawString(280, 10, " << text << ") drew outside its box";
    const auto& pixels = kit::backBuffer().pixels;
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xFFFF), ink.inside)
        << "every pixel drawn is the colour given, unblended";

    // Ink reaches near the top of the line: the top-left is the line's, not the baseline's.
    int topRow = 480;
    for (int y = 0; y < 480 && topRow == 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (pixel(x, y) != 0) {
                topRow = y;
                break;
            }
        }
    }
    EXPECT_GE(topRow, 10) << "no ink above y";
    EXPECT_LT(topRow, 10 + 8) << "capitals start near the top of the line";
}

TEST_F(TextTest, FixedPitchAndOtherBytes) {
    // Every character moves the pen by the same amount: a W after an i stands where a W
    // after a W stands.
    DrawString(0, 0, "iW", 0xFFFF, 0);
    DrawString(0, 0, "i", 0, 0);  // the i again in black leaves only the W
    const std::vector<std::uint16_t> afterNarrow = kit::backBuffer().pixels;
    fillBackBuffer(0);
    DrawString(0, 0, "WW", 0xFFFF, 0);
    DrawString(0, 0, "W", 0, 0);
    EXPECT_EQ(kit::backBuffer().pixels, afterNarrow) << "the second character's place is fixed";

    // A byte outside printable ASCII is skipped with a space's width.
    fillBackBuffer(0);
    DrawString(0, 0, "i\x01W", 0xFFFF, 0);
    const std::vector<std::uint16_t> withByte = kit::backBuffer().pixels;
    fillBackBuffer(0);
    DrawString(0, 0, "i W", 0xFFFF, 0);
    EXPECT_EQ(kit::backBuffer().pixels, withByte) << "a byte outside ASCII takes a space's place";
    EXPECT_EQ(DrawString(0, 0, nullptr, 0xFFFF, 0), 0) << "DrawString(nullptr)";
    EXPECT_EQ(DrawString(0, 0, "", 0xFFFF, 0), 0) << "DrawString of an empty text";
}

TEST_F(TextTest, ClipsAtTheEdgesAndFarAway) {
    const struct {
        int x, y;
        bool visible;
    } cases[] = {
        {630, 10, true},
        {-8, 10, true},
        {300, -8, true},
        {300, 470, true},
        {-1000, 10, false},
        {640, 10, false},
        {300, 480, false},
        {300, -100, false},
        {INT_MAX, 0, false},
        {INT_MIN, 0, false},
        {0, INT_MAX, false},
        {INT_MIN, INT_MIN, false},
        {INT_MAX - 20, INT_MAX - 20, false},
    };
    for (const auto& c : cases) {
        fillBackBuffer(0);
        EXPECT_EQ(DrawString(c.x, c.y, "MWMW", 0xFFFF, 0), 0)
            << "DrawString(" << c.x << ", " << c.y << ")";
        const InkCount ink = countInk(0, 0, 640, 480);
        EXPECT_EQ(ink.inside > 0, c.visible)
            << "DrawString(" << c.x << ", " << c.y << ") visible: " << ink.inside << " pixels";
    }
}

TEST_F(GraphicsTest, WithoutAFontTextDrawsNothingAndTheLogSaysSo) {
    std::ofstream("empty-fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const char* previous = std::getenv("FONTCONFIG_FILE");
    const std::string saved = previous ? previous : "";
    setenv("FONTCONFIG_FILE", (std::filesystem::current_path() / "empty-fonts.conf").c_str(), 1);
    EXPECT_FALSE(kit::textStart()) << "textStart with no font installed";
    EXPECT_NE(readText("AppLog.txt").find("Font: none"), std::string::npos)
        << "the log says no font was found: " << readText("AppLog.txt");
    EXPECT_EQ(DrawString(10, 10, "SCORE:0", 0xFFFF, 0), 0) << "DrawString without a font";
    EXPECT_EQ(countInk(0, 0, 640, 480).inside, 0) << "DrawString without a font draws nothing";
    kit::textStop();
    if (previous) {
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    } else {
        unsetenv("FONTCONFIG_FILE");
    }
}

}  // namespace
}  // namespace graphics_test
