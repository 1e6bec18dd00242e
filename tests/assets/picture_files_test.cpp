// Every picture the game loads, loaded the way the game does, and checked for what the game's
// screens depend on: sizes, transparency, dark places under white text, the chosen formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "kit/backbuffer.h"
#include "kit/graphs.h"
#include "kit/kit.h"

namespace {

std::string dataPath(int number) {
    return std::string(QUENLOFT_DATA_DIR) + "/" + std::to_string(number) + ".dat";
}

struct Box {  // visible pixels of a picture drawn at (x, y), [left, right) x [top, bottom)
    int left = 0, top = 0, right = 0, bottom = 0;
    // visible() gives a picture without visible pixels left = width and right = 0, which counts as
    // empty here.
    bool empty() const { return right <= left || bottom <= top; }
};

// Edges that merely touch do not overlap: a box ending at 10 and one starting at 10 share no
// pixel.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Rough brightness of a 16-bit screen pixel, 0..255.
int brightness(std::uint16_t pixel) {
    // Widens the 5, 6 and 5 bits to 8 by shifting, which leaves the low bits zero, so white comes
    // to (744 + 1512 + 248) / 10 = 250, not 255.
    const int r = (pixel >> 11) << 3, g = ((pixel >> 5) & 63) << 2, b = (pixel & 31) << 3;
    return (r * 3 + g * 6 + b) / 10;
}

// Loads the pictures once for the suite and shares the handles and the one back buffer between
// tests. A test that looks at the screen therefore draws it anew through drawn().
class Pictures : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        // The kit may log into the working directory; keep that away from other tests.
        workDir = std::filesystem::temp_directory_path() /
                  ("quenloft_pictures_" + std::to_string(::getpid()));
        std::filesystem::create_directories(workDir);
        // From here on relative paths resolve in workDir, so QUENLOFT_DATA_DIR has to be absolute.
        std::filesystem::current_path(workDir);
        kit::backBufferCreate(640, 480);
        SetTransColor(255, 0, 255);
        for (int n = 1; n <= 26; ++n) handles[n] = LoadGraph(dataPath(n).c_str());
    }
    static void TearDownTestSuite() {
        DeleteAllGraph();
        kit::backBufferDestroy();
        std::error_code ignored;
        std::filesystem::remove_all(workDir, ignored);
    }

    static const kit::Graph& graph(int number) {
        const kit::Graph* g = kit::graphAt(handles[number]);
        // Throws because a gtest ASSERT needs a function returning void; gtest reports the
        // exception as a failure of the running test.
        if (g == nullptr) throw std::runtime_error(dataPath(number) + " did not load");
        return *g;
    }
    static bool clearAt(const kit::Graph& g, int x, int y) {
        // Pixels lie row by row without padding. x and y are not checked, so callers keep them
        // inside the picture.
        return g.image.pixels[std::size_t(y) * g.image.width + x] == g.transparent;
    }
    static Box visible(int number, int x = 0, int y = 0) {
        const kit::Graph& g = graph(number);
        // Starts inside out, so that the first visible pixel sets all four sides: a lone pixel at
        // (3, 4) gives left 3, top 4, right 4, bottom 5.
        Box box{g.image.width, g.image.height, 0, 0};
        for (int yy = 0; yy < g.image.height; ++yy) {
            for (int xx = 0; xx < g.image.width; ++xx) {
                if (clearAt(g, xx, yy)) continue;
                box = {std::min(box.left, xx), std::min(box.top, yy), std::max(box.right, xx + 1),
                       std::max(box.bottom, yy + 1)};
            }
        }
        return {box.left + x, box.top + y, box.right + x, box.bottom + y};
    }
    // The back buffer after drawing the pictures in order, each at its place.
    struct Placed {
        int number, x, y;
    };
    // Clears the screen and draws in list order, later pictures over earlier ones. The result
    // refers to the live back buffer, so a caller that draws again must copy it first.
    static const std::vector<std::uint16_t>& drawn(std::initializer_list<Placed> pictures) {
        ClearDrawScreen();
        for (const Placed& p : pictures) DrawGraph(p.x, p.y, handles[p.number], 1);
        return kit::backBuffer().pixels;
    }

    static inline std::filesystem::path workDir;
    // Indexed by file number, so 0 is unused.
    static inline int handles[27] = {};
};

TEST_F(Pictures, EveryFileLoadsThroughTheKit) {
    for (int n = 1; n <= 26; ++n) {
        EXPECT_NE(handles[n], -1) << "LoadGraph(" << dataPath(n) << ") should give a handle";
    }
}

TEST_F(Pictures, SizesFitWhereTheGameDrawsThem) {
    struct Size {
        int number, minWidth, minHeight, maxWidth, maxHeight;
        const char* what;
    };
    // Equal limits demand an exact size; the others allow a range. Files 2, 3, 4, 11, 12, 21 and
    // 25 have no size rule here.
    const Size sizes[] = {
        {1, 640, 480, 640, 480, "loft background"},
        {5, 640, 480, 640, 480, "opening frame"},
        {6, 640, 480, 640, 480, "opening frame"},
        {7, 640, 480, 640, 480, "opening frame"},
        {8, 640, 480, 640, 480, "opening frame"},
        {9, 640, 480, 640, 480, "opening frame"},
        {10, 640, 480, 640, 480, "title"},
        {13, 8, 8, 12, 12, "shot"},
        {14, 64, 100, 640, 480, "player sheet"},
        {15, 24, 24, 30, 30, "enemy"},
        {16, 120, 120, 128, 128, "boss"},
        {17, 640, 480, 640, 480, "field"},
        {18, 6, 6, 8, 8, "bullet"},
        {19, 20, 20, 30, 30, "life, full"},
        {20, 20, 20, 30, 30, "life, empty"},
        {22, 640, 480, 640, 480, "frame overlay"},
        {23, 6, 6, 8, 8, "bullet on top"},
        {24, 24, 24, 30, 30, "enemy on top"},
        {26, 100, 100, 100, 100, "start picture"},
    };
    for (const Size& s : sizes) {
        const kit::Image& image = graph(s.number).image;
        EXPECT_TRUE(image.width >= s.minWidth && image.width <= s.maxWidth &&
                    image.height >= s.minHeight && image.height <= s.maxHeight)
            << s.what << " (" << s.number << ".dat) is " << image.width << " x " << image.height
            << ", expected " << s.minWidth << ".." << s.maxWidth << " x " << s.minHeight << ".."
            << s.maxHeight;
    }
    // The pictures drawn again on top must cover the same places as those drawn first.
    EXPECT_EQ(graph(23).image.width, graph(18).image.width) << "23.dat and 18.dat widths";
    EXPECT_EQ(graph(23).image.height, graph(18).image.height) << "23.dat and 18.dat heights";
    EXPECT_EQ(graph(24).image.width, graph(15).image.width) << "24.dat and 15.dat widths";
    EXPECT_EQ(graph(24).image.height, graph(15).image.height) << "24.dat and 15.dat heights";
}

TEST_F(Pictures, OpaquePicturesHaveNoTransparentPixel) {
    // Both are JPEGs, whose colours are not kept exactly, so a strong pink could land on the
    // transparent value and open a hole.
    for (const int n : {1, 17}) {
        const kit::Graph& g = graph(n);
        const auto count = std::count(g.image.pixels.begin(), g.image.pixels.end(), g.transparent);
        EXPECT_EQ(count, 0) << n << ".dat should be opaque, yet " << count
                            << " pixels read as magenta";
    }
}

TEST_F(Pictures, FiguresShowAndLeaveTheirCornersClear) {
    for (const int n : {11, 13, 15, 16, 18, 19, 20, 25, 26}) {
        const kit::Graph& g = graph(n);
        const auto clear = std::count(g.image.pixels.begin(), g.image.pixels.end(), g.transparent);
        EXPECT_GT(clear, 0) << n << ".dat should be cut out with magenta";
        // About three quarters may be clear: of 100 pixels, 50 + 1 + 25 = 76 is the limit, so 75
        // pass.
        EXPECT_LT(std::size_t(clear), g.image.pixels.size() / 2 + 1 + g.image.pixels.size() / 4)
            << n << ".dat should be mostly figure";
        EXPECT_TRUE(clearAt(g, 0, 0)) << n << ".dat top-left corner should be transparent";
    }
}

TEST_F(Pictures, PlayerSheetDividesIntoSixteenWalkingCells) {
    int cells[16];
    std::fill(std::begin(cells), std::end(cells), -1);
    // Sixteen cells, 4 across and 4 down, 16 x 25 pixels each, take 64 x 100 pixels, the least the
    // size test allows. The handles stay until the suite's DeleteAllGraph.
    ASSERT_EQ(LoadDivGraph(dataPath(14).c_str(), 16, 4, 4, 16, 25, cells), 0)
        << "LoadDivGraph(14.dat, 16, 4, 4, 16, 25) should succeed";
    for (int i = 0; i < 16; ++i) {
        const kit::Graph* g = kit::graphAt(cells[i]);
        ASSERT_NE(g, nullptr) << "cell " << i;
        const auto clear =
            std::count(g->image.pixels.begin(), g->image.pixels.end(), g->transparent);
        EXPECT_LT(std::size_t(clear), g->image.pixels.size() * 3 / 4)
            << "cell " << i << " should show the figure";
    }
    // Each row is a direction: the four directions look different.
    for (int row = 0; row < 4; ++row) {
        // Starting at row + 1 compares each pair of rows once, six in all, by their first cells.
        for (int other = row + 1; other < 4; ++other) {
            EXPECT_NE(kit::graphAt(cells[row * 4])->image.pixels,
                      kit::graphAt(cells[other * 4])->image.pixels)
                << "rows " << row << " and " << other << " should face different ways";
        }
    }
    // A walk steps: the second and fourth cells of a row differ from the first.
    for (int row = 0; row < 4; ++row) {
        // For row 2 these are cells 8 and 9.
        EXPECT_NE(kit::graphAt(cells[row * 4])->image.pixels,
                  kit::graphAt(cells[row * 4 + 1])->image.pixels)
            << "row " << row << " should have a stepping cell";
    }
}

TEST_F(Pictures, FrameOverlayIsOpenInTheMiddleAndTheScoresReadOnDark) {
    const kit::Graph& frame = graph(22);
    // Every third pixel each way, 120 x 187 points, so that a solid spot of 3 x 3 is still found.
    for (int y = 60; y < 420; y += 3) {
        for (int x = 40; x < 600; x += 3) {
            ASSERT_TRUE(clearAt(frame, x, y)) << "22.dat at (" << x << ", " << y
                                              << ") should be transparent: the field shows there";
        }
    }
    // An overlay that is clear all over would pass the loops; this makes sure something is drawn.
    ASSERT_FALSE(clearAt(frame, 320, 2)) << "22.dat should have a border along the top";
    // "SCORE:%d" at (10, 10) and "HI-SCORE:%d" at (280, 10), 16 px high, 8 px a character.
    // The overlay is drawn a second time over them, so it must let them through, and the
    // field under it must be dark there.
    const auto& screen = drawn({{17, 0, 0}, {22, 0, 0}});
    // Room for 16 and 20 characters: x from 10 to 138 and from 280 to 440. After SCORE: and
    // HI-SCORE: that leaves 10 and 11 digits.
    const Box texts[] = {{10, 10, 10 + 8 * 16, 26}, {280, 10, 280 + 8 * 20, 26}};
    for (const Box& text : texts) {
        for (int y = text.top; y < text.bottom; ++y) {
            for (int x = text.left; x < text.right; ++x) {
                ASSERT_TRUE(clearAt(frame, x, y))
                    << "22.dat at (" << x << ", " << y << ") would hide the score text";
                const int light = brightness(screen[std::size_t(y) * 640 + x]);
                ASSERT_LT(light, 70) << "field and frame at (" << x << ", " << y
                                     << ") should be dark under the white text";
            }
        }
    }
}

TEST_F(Pictures, TitleLeavesTheMenuFreeAndTheCursorClearOfTheEntries) {
    // Entries and cursors are measured at their places, so the boxes are in screen coordinates.
    // The cursor is placed 13, 9 and 5 pixels higher than the three entries, so the clear margins
    // inside the pictures decide whether their middles agree.
    const Box start = visible(2, 91, 285), ranking = visible(3, 47, 345),
              quit = visible(4, 119, 405);
    const Box cursors[] = {visible(11, 32, 272), visible(11, 32, 336), visible(11, 32, 400)};
    const Box entries[] = {start, ranking, quit};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(entries[i].empty()) << "menu entry " << 2 + i << ".dat shows";
        // right is one past the last visible column, so less-than leaves at least one free column
        // between them.
        EXPECT_LT(cursors[i].right, entries[i].left)
            << "the cursor beside entry " << 2 + i << ".dat should not touch its word";
        // The cursor at an entry's height: their middles at most a few pixels apart.
        const int cursorMiddle = (cursors[i].top + cursors[i].bottom) / 2;
        const int entryMiddle = (entries[i].top + entries[i].bottom) / 2;
        EXPECT_LE(std::abs(cursorMiddle - entryMiddle), 6) << "cursor beside entry " << 2 + i;
    }
    const kit::Graph& title = graph(10);
    // The ranking test draws the title after the entries; a solid pixel in these boxes would cover
    // them.
    for (const Box& b : {start, ranking, quit, cursors[0], cursors[1], cursors[2]}) {
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                ASSERT_TRUE(clearAt(title, x, y))
                    << "10.dat at (" << x << ", " << y << ") should leave the menu free";
            }
        }
    }
}

TEST_F(Pictures, RankingLinesStandOnDarkGround) {
    // As the ranking screen draws: loft, entries, title, heading; then white text.
    const auto& screen =
        drawn({{1, 0, 0}, {2, 91, 285}, {3, 47, 345}, {4, 119, 405}, {10, 0, 0}, {12, 111, 80}});
    // One box for the heading and then five lines in two columns, 50 pixels apart from y = 150 to
    // 350: eleven boxes in all.
    std::vector<Box> texts = {{290, 95, 290 + 8 * 8, 111}};
    for (int k = 0; k < 5; ++k) {
        texts.push_back({120, 150 + 50 * k, 120 + 8 * 18, 166 + 50 * k});
        texts.push_back({320, 150 + 50 * k, 320 + 8 * 18, 166 + 50 * k});
    }
    for (const Box& t : texts) {
        // Takes the brightest pixel of the box so that a bad box fails once, with its worst value.
        int brightest = 0;
        for (int y = t.top; y < t.bottom; ++y) {
            for (int x = t.left; x < t.right; ++x) {
                brightest = std::max(brightest, brightness(screen[std::size_t(y) * 640 + x]));
            }
        }
        EXPECT_LT(brightest, 90) << "white text at (" << t.left << ", " << t.top
                                 << ") needs a dark ground; brightest there " << brightest;
    }
}

TEST_F(Pictures, LifeIconsSitInsideTheStatusPanel) {
    // Measured by visible pixels, so a clear margin in 21.dat does not count as panel.
    const Box panel = visible(21, 9, 428);
    for (int k = 0; k < 5; ++k) {
        for (const int n : {19, 20}) {
            const Box icon = visible(n, 13 + 30 * k, 435);
            EXPECT_TRUE(icon.left >= panel.left && icon.right <= panel.right &&
                        icon.top >= panel.top && icon.bottom <= panel.bottom)
                << n << ".dat at x " << 13 + 30 * k << " should lie on the panel";
        }
    }
    // The step between icons is the same 30 pixels throughout, so the first pair stands for the
    // rest.
    EXPECT_FALSE(overlap(visible(19, 13, 435), visible(19, 43, 435)))
        << "neighbouring life icons should not touch";
}

TEST_F(Pictures, StartPictureFillsTheScreenWhenStretchedLast) {
    const auto& screen = drawn({{17, 0, 0}});
    // A copy, since screen refers to the back buffer that the next call draws on.
    const std::vector<std::uint16_t> field = screen;
    // From -80 to 720 and from -160 to 640 is 800 each way, centred on (320, 240): the 100 x 100
    // picture at eight times its size.
    DrawExtendGraph(-80, -160, 720, 640, handles[26], 1);
    const auto& stretched = kit::backBuffer().pixels;
    const std::size_t centre = std::size_t(240) * 640 + 320;
    EXPECT_NE(stretched[centre], field[centre]) << "26.dat stretched to 800 covers the centre";
}

// Looks at the raw file heads without the kit, so it needs no fixture. The files are expected to
// be PNG except four: JPEG for 1 and 17, BMP for 12 and 21.
TEST(PictureFormats, EachFileIsInTheFormatChosenForIt) {
    struct Chosen {
        int number;
        std::vector<std::uint8_t> magic;
        const char* format;
    };
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF};
    const std::vector<std::uint8_t> bmp = {'B', 'M'};
    std::vector<Chosen> chosen;
    for (int n = 1; n <= 26; ++n) chosen.push_back({n, png, "PNG"});
    // The index is the file number less one.
    chosen[0] = {1, jpeg, "JPEG"};
    chosen[16] = {17, jpeg, "JPEG"};
    chosen[11] = {12, bmp, "BMP"};
    chosen[20] = {21, bmp, "BMP"};
    for (const Chosen& c : chosen) {
        std::ifstream in(dataPath(c.number), std::ios::binary);
        // Thirty bytes reach just past the bit depth of a BMP, which is at bytes 28 and 29, low
        // byte first. A shorter file sets the stream's fail bit and stops at the check below.
        std::vector<std::uint8_t> head(30);
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        ASSERT_TRUE(in) << dataPath(c.number) << " should be readable";
        EXPECT_TRUE(std::equal(c.magic.begin(), c.magic.end(), head.begin()))
            << c.number << ".dat should be " << c.format;
        if (c.number == 12 || c.number == 21) {
            const int bits = head[28] | head[29] << 8;
            EXPECT_EQ(bits, c.number == 12 ? 24 : 8)
                << c.number << ".dat bits per pixel (24-bit and 8-bit paletted BMP)";
        }
    }
}

}  // namespace
