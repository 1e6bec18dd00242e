// Divided images: cell i is column i mod columns of row i / columns, and the picture must hold
// the whole grid.
#include <climits>

#include "graphics_fixture.h"

namespace graphics_test {
namespace {

// Steps of 56 and 60 are larger than what RGB565 rounds away, so cells stay distinct on screen. It
// holds for up to 4 columns and 4 rows: column 3 gives 176 and row 3 gives 184, while column 5
// would overflow a byte.
Rgb cellColour(int column, int row) {
    return Rgb{static_cast<std::uint8_t>(8 + 56 * column), static_cast<std::uint8_t>(4 + 60 * row),
               96};
}

// columns x rows cells of 16 x 25, each filled with its own colour.
Picture gridPicture(int width, int height) {
    Picture picture = solidPicture(width, height, Rgb{});
    for (int y = 0; y < height; ++y) {
        // Integer division turns a pixel into its cell: (37, 60) lies in column 2, row 2. Sizes
        // that are no multiple of 16 x 25 simply end in a partial cell.
        for (int x = 0; x < width; ++x) picture.at(x, y) = cellColour(x / 16, y / 25);
    }
    return picture;
}

TEST_F(GraphicsTest, CellsFollowTheirColumnAndRow) {
    writeFile("14.dat", pngBytes(gridPicture(64, 100)));
    LoadGraph("14.dat");  // handle 0, so the cells start at 1
    int cells[16];
    ASSERT_EQ(LoadDivGraph("14.dat", 16, 4, 4, 16, 25, cells), 0) << "LoadDivGraph 16 of 4 x 4";
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(cells[i], i + 1) << "handle of cell " << i;
        fillBackBuffer(0);
        ASSERT_EQ(DrawGraph(100, 100, cells[i], 0), 0) << "DrawGraph of cell " << i;
        const std::uint16_t colour = rgb565(cellColour(i % 4, i / 4));
        EXPECT_EQ(pixel(100, 100), colour) << "cell " << i << " top-left";
        // The last pixel of a cell drawn at 100 is 100 + 15 across and 100 + 24 down. The two
        // checks after it look just outside the cell for pixels of its neighbours.
        EXPECT_EQ(pixel(115, 124), colour) << "cell " << i << " bottom-right";
        EXPECT_EQ(pixel(116, 100), 0) << "cell " << i << " is 16 wide";
        EXPECT_EQ(pixel(100, 125), 0) << "cell " << i << " is 25 high";
    }
    int three[3];
    // A load may ask for fewer cells than the grid has, and numbering still goes row by row: cell
    // 2 of 2 columns is column 0, row 1.
    ASSERT_EQ(LoadDivGraph("14.dat", 3, 2, 2, 16, 25, three), 0) << "3 cells of a 2 x 2 grid";
    fillBackBuffer(0);
    DrawGraph(0, 0, three[2], 0);
    EXPECT_EQ(pixel(0, 0), rgb565(cellColour(0, 1))) << "cell 2 of 2 columns is row 1";
}

TEST_F(GraphicsTest, DividedLoadRefusesSizesThatDoNotFit) {
    // Four cells need 4 * 16 = 64 by 4 * 25 = 100 pixels, so each of the first two files misses
    // the grid by one pixel in one direction.
    writeFile("small-x.dat", pngBytes(gridPicture(63, 100)));
    writeFile("small-y.dat", pngBytes(gridPicture(64, 99)));
    writeFile("grid.dat", pngBytes(gridPicture(64, 100)));
    // The overflow rows would look harmless in 32 bits: 65536 * 65536 wraps to 0 and INT_MAX *
    // INT_MAX to 1, both of which fit the picture. The sizes must be compared without wrapping.
    const struct {
        const char* what;
        const char* path;
        int count, columns, rows, width, height;
    } cases[] = {
        {"picture one pixel too narrow", "small-x.dat", 16, 4, 4, 16, 25},
        {"picture one pixel too low", "small-y.dat", 16, 4, 4, 16, 25},
        {"no cells", "grid.dat", 0, 4, 4, 16, 25},
        {"negative cell count", "grid.dat", -1, 4, 4, 16, 25},
        {"more cells than the grid", "grid.dat", 17, 4, 4, 16, 25},
        {"no columns", "grid.dat", 1, 0, 4, 16, 25},
        {"negative rows", "grid.dat", 1, 4, -4, 16, 25},
        {"zero cell width", "grid.dat", 1, 4, 4, 0, 25},
        {"negative cell height", "grid.dat", 1, 4, 4, 16, -25},
        {"a grid whose width overflows int", "grid.dat", 1, 65536, 1, 65536, 1},
        {"a grid whose height overflows int", "grid.dat", 1, 1, INT_MAX, 1, INT_MAX},
        {"a cell count beyond the handles", "grid.dat", 3001, 3001, 1, 1, 1},
    };
    for (const auto& c : cases) {
        int cells[16];
        // The array is refilled for each case, so a handle written by one can't be blamed on the
        // next.
        std::fill(std::begin(cells), std::end(cells), -7);
        EXPECT_EQ(LoadDivGraph(c.path, c.count, c.columns, c.rows, c.width, c.height, cells), -1)
            << "LoadDivGraph with " << c.what;
        EXPECT_EQ(cells[0], -7) << "LoadDivGraph with " << c.what << " wrote a handle";
    }
    EXPECT_EQ(LoadDivGraph("grid.dat", 1, 1, 1, 1, 1, nullptr), -1) << "no handle array";
    int one = -7;
    EXPECT_EQ(LoadDivGraph("grid.dat", 1, 1, 1, 64, 100, &one), 0) << "one cell of the whole";
    EXPECT_EQ(one, 0) << "refused loads used no handle";
}

}  // namespace
}  // namespace graphics_test
