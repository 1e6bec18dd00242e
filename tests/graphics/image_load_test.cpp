// Pictures recognised by their content and decoded exactly (PNG, BMP) or closely (JPEG).
#include <cstdlib>
#include <functional>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// 5 x 3, two colours in an uneven pattern, so that a flipped, mirrored or mis-padded decode
// shows. Two colours fit even a 1-bit palette.
Picture twoColourPicture() {
    const Rgb red{200, 16, 8};
    const Rgb teal{0, 160, 152};
    Picture picture = solidPicture(5, 3, teal);
    // Row 0 is red at x 0, 1 and 4, row 1 at x 2, row 2 at x 3 and 4. Rows 0 and 2 differ from
    // each other and from their own mirror images, and the odd width leaves a 24-bit BMP row at 15
    // bytes, which needs padding.
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {4, 0}, {2, 1}, {3, 2}, {4, 2}}) {
        picture.at(x, y) = red;
    }
    return picture;
}

// Draws the handle opaque at (0, 0) and compares it with the picture, pixel by pixel.
void expectDrawnExactly(int handle, const Picture& picture, const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it, so a loop over several
    // formats still goes on to the next one after a failed load.
    ASSERT_GE(handle, 0) << what << ": load failed";
    ASSERT_EQ(DrawGraph(0, 0, handle, 0), 0) << what << ": DrawGraph";
    const kit::BackBuffer& buffer = kit::backBuffer();
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb p = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            // The expected colour goes through the same 16-bit packing as the back buffer, so the
            // comparison can be exact although the low bits of each channel are gone.
            EXPECT_EQ(buffer.pixels[static_cast<std::size_t>(y) * buffer.width + x],
                      kit::packRgb565(p.r, p.g, p.b))
                << what << ": pixel (" << x << ", " << y << ")";
        }
    }
    // Samples row 0 at the first column past the picture. It needs a picture narrower than the
    // buffer, and a 0 there before the draw.
    EXPECT_EQ(buffer.pixels[static_cast<std::size_t>(picture.width)], 0)
        << what << ": nothing right of the picture";
}

struct ContentCase {
    const char* what;
    const char* fileName;  // deliberately says another format
    std::function<std::vector<std::uint8_t>(const Picture&)> encode;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of ContentCase. A
// failure then shows the case's text, not the raw bytes of the struct.
void PrintTo(const ContentCase& c, std::ostream* out) {
    *out << c.what;
}

// Each parameter is a test of its own with its own SetUp, so no case sees files or handles left by
// another.
class ByContentTest : public GraphicsTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ByContentTest, LoadsWhateverTheNameSays) {
    const ContentCase& c = GetParam();
    const Picture picture = twoColourPicture();
    expectDrawnExactly(loadBytes(c.fileName, c.encode(picture)), picture, c.what);
}

// The index serves as the test name suffix because GoogleTest accepts only letters, digits and
// underscores there, and the `what` texts hold spaces and dots.
INSTANTIATE_TEST_SUITE_P(
    Formats, ByContentTest,
    ::testing::Values(
        ContentCase{"PNG named .bmp", "picture.bmp", [](const Picture& p) { return pngBytes(p); }},
        ContentCase{"PNG named .jpg", "picture.jpg", [](const Picture& p) { return pngBytes(p); }},
        ContentCase{"BMP named .png", "picture.png",
                    [](const Picture& p) { return bmpBytes(p, 24); }},
        ContentCase{"BMP named .dat", "1.dat", [](const Picture& p) { return bmpBytes(p, 8); }}),
    [](const auto& param) { return std::to_string(param.index); });

TEST_F(GraphicsTest, JpegNamedPngLoadsCloseToItsColours) {
    // JPEG is lossy: flat 8 x 8 blocks of one colour come back within a few steps.
    Picture picture = solidPicture(16, 8, Rgb{200, 40, 40});
    // The right half turns blue from x 8 on, so the colour edge falls between two 8 x 8 blocks and
    // each block stays flat.
    for (int y = 0; y < 8; ++y) {
        for (int x = 8; x < 16; ++x) picture.at(x, y) = Rgb{40, 40, 200};
    }
    for (const bool progressive : {false, true}) {
        const std::string what = progressive ? "progressive JPEG" : "baseline JPEG";
        const int handle =
            loadBytes("picture.png",
                      jpegBytes(picture, progressive ? JpegKind::Progressive : JpegKind::Baseline));
        ASSERT_GE(handle, 0) << what << " named .png: LoadGraph";
        ASSERT_EQ(DrawGraph(0, 0, handle, 0), 0) << what;
        // Columns 3 and 12 lie well inside their halves. Nearer to x 8 the colours may bleed into
        // each other, as jpeg_set_defaults stores colour at half resolution.
        for (const auto& [x, want] : {std::pair{3, Rgb{200, 40, 40}}, {12, Rgb{40, 40, 200}}}) {
            const std::uint16_t got = pixel(x, 4);
            // Each field is shifted back to the 0 to 255 scale: red 200 is held as 25, and 25 << 3
            // gives 200 again. The tolerance of 16 covers both the JPEG loss and the bits dropped
            // by packing, up to 7 for red and blue and 3 for green.
            EXPECT_NEAR((got >> 11) << 3, want.r, 16) << what << ": red at x " << x;
            EXPECT_NEAR(((got >> 5) & 63) << 2, want.g, 16) << what << ": green at x " << x;
            EXPECT_NEAR((got & 31) << 3, want.b, 16) << what << ": blue at x " << x;
        }
    }
}

TEST_F(GraphicsTest, PngLayoutsAllDecodeToTheirColours) {
    const struct {
        const char* what;
        PngKind kind;
    } cases[] = {
        {"8-bit RGB", PngKind::Rgb},         {"RGB with alpha (alpha ignored)", PngKind::RgbAlpha},
        {"palette", PngKind::Palette},       {"16-bit RGB", PngKind::Rgb16},
        {"interlaced", PngKind::Interlaced},
    };
    const Picture picture = twoColourPicture();
    for (const auto& c : cases) {
        expectDrawnExactly(loadBytes("picture.dat", pngBytes(picture, c.kind)), picture, c.what);
    }
    // Grey needs its own picture with equal channels, since pngBytes stores only the red value for
    // PngKind::Gray and a coloured picture could not match.
    Picture grey = solidPicture(5, 3, Rgb{96, 96, 96});
    grey.at(1, 1) = Rgb{250, 250, 250};
    expectDrawnExactly(loadBytes("grey.dat", pngBytes(grey, PngKind::Gray)), grey, "grey");
}

TEST_F(GraphicsTest, BmpDepthsAndRowOrdersAllDecodeToTheirColours) {
    const Picture picture = twoColourPicture();
    // At 5 pixels a row, each depth but 32 bits ends in padding, so a wrong row stride shifts the
    // later rows.
    for (const int bits : {1, 4, 8, 24, 32}) {
        for (const bool topDown : {false, true}) {
            const std::string what =
                std::to_string(bits) + "-bit BMP, " + (topDown ? "top-down" : "bottom-up");
            expectDrawnExactly(loadBytes("picture.dat", bmpBytes(picture, bits, topDown)), picture,
                               what);
        }
    }
}

TEST_F(GraphicsTest, HandlesCountFromZeroUpTo2999) {
    writeFile("tiny.dat", pngBytes(solidPicture(1, 1, Rgb{255, 255, 255})));
    for (int expected = 0; expected < 2998; ++expected) {
        // Stops at the first mismatch, as the checks below count on exactly 2998 handles, 0 to
        // 2997, being taken.
        ASSERT_EQ(LoadGraph("tiny.dat"), expected) << "LoadGraph number " << expected;
    }
    // -7 is neither a handle nor the error value -1, so a cell that was written to can be told
    // from an untouched one.
    int cells[4] = {-7, -7, -7, -7};
    EXPECT_EQ(LoadDivGraph("tiny.dat", 4, 4, 1, 1, 1, cells), -1)
        << "LoadDivGraph of 4 cells with 2 handles left";
    EXPECT_EQ(cells[0], -7) << "a refused LoadDivGraph writes no handle";
    // Two pixels side by side give two 1 x 1 cells, which use up the handles 2998 and 2999 and
    // leave the table full.
    writeFile("pair.dat", pngBytes(solidPicture(2, 1, Rgb{255, 255, 255})));
    EXPECT_EQ(LoadDivGraph("pair.dat", 2, 2, 1, 1, 1, cells), 0) << "the last two handles";
    EXPECT_EQ(cells[0], 2998) << "first cell of the last pair";
    EXPECT_EQ(cells[1], 2999) << "second cell of the last pair";
    EXPECT_EQ(LoadGraph("tiny.dat"), -1) << "LoadGraph beyond 3000 handles";
    EXPECT_EQ(DrawGraph(0, 0, 2999, 1), 0) << "handle 2999 draws";
    EXPECT_EQ(DrawGraph(0, 0, 3000, 1), -1) << "handle 3000 never exists";

    EXPECT_EQ(DeleteAllGraph(), 0) << "DeleteAllGraph";
    // Handle 5 was valid until DeleteAllGraph, so this checks a stale handle and not one that was
    // never given out.
    EXPECT_EQ(DrawGraph(0, 0, 5, 1), -1) << "a deleted handle draws nothing";
    EXPECT_EQ(DrawExtendGraph(0, 0, 9, 9, 5, 1), -1) << "a deleted handle stretches nothing";
    EXPECT_EQ(LoadGraph("tiny.dat"), 0) << "after DeleteAllGraph the handles start again at 0";
}

}  // namespace
}  // namespace graphics_test
