// The image handle table: handles count from 0 in the order of creation, up to kMaxGraphs.
#include "kit/graphs.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kit/display.h"
#include "kit/kit.h"
#include "kit/log.h"

namespace kit {
namespace {

// The state behind all image functions: the images themselves and the transparent colour given to
// images created from now on.
struct GraphTable {
    std::vector<Graph> graphs;  // the handle is the index
    std::uint16_t transparent = packRgb565(0, 0, 0);
};
GraphTable table;

// Handles are not freed one by one, so the vector's length is the number in use.
int freeHandles() {
    return kMaxGraphs - static_cast<int>(table.graphs.size());
}

// A new handle for a copy of the rectangle of `image` at (left, top).
int addGraph(const Image& image, int left, int top, int width, int height) {
    Graph graph;
    graph.transparent = table.transparent;
    graph.image.width = width;
    graph.image.height = height;
    graph.image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The rectangle must lie inside the picture, which the callers ensure. In a picture 64
        // wide, row 2 of a cell at left 32, top 16 starts at pixel 18 * 64 + 32 = 1184.
        const std::uint16_t* from =
            image.pixels.data() + static_cast<std::size_t>(top + y) * image.width + left;
        std::memcpy(graph.image.pixels.data() + static_cast<std::size_t>(y) * width, from,
                    static_cast<std::size_t>(width) * sizeof(std::uint16_t));
    }
    // The runs are worked out once, under the colour just stored in the graph, so the two always
    // agree.
    graph.opaque = encodeRuns(graph.image.pixels.data(), width, height, width, graph.transparent);
    // Growing the vector can move every Graph, which is why a pointer from graphAt does not
    // survive a load.
    table.graphs.push_back(std::move(graph));
    return static_cast<int>(table.graphs.size()) - 1;
}

}  // namespace

void graphsShutdown() {
    // A fresh table also sets the transparent colour back to black, unlike DeleteAllGraph.
    table = {};
}

const Graph* graphAt(int handle) {
    if (handle < 0 || handle >= static_cast<int>(table.graphs.size())) return nullptr;
    return &table.graphs[static_cast<std::size_t>(handle)];
}

}  // namespace kit

int SetTransColor(int r, int g, int b) {
    // Images already loaded keep their old colour and runs, so this must be called before the load
    // it is meant for.
    kit::table.transparent = kit::packRgb565Clamped(r, g, b);
    return 0;
}

int LoadGraph(const char* path) {
    kit::waitWhileInactive();
    const char* shown = path ? path : "(null)";
    // Checked before the file is read, so a full table costs no decoding.
    if (kit::freeHandles() < 1) {
        kit::logLine("LoadGraph %s: no free image handle (all %d in use)", shown, kit::kMaxGraphs);
        return -1;
    }
    kit::Image image;
    std::string reason;
    if (!kit::loadImageFile(path, image, reason)) {
        kit::logLine("LoadGraph %s: %s", shown, reason.c_str());
        return -1;
    }
    return kit::addGraph(image, 0, 0, image.width, image.height);
}

int LoadDivGraph(const char* path, int cellCount, int cellColumns, int cellRows, int cellWidth,
                 int cellHeight, int* cellHandles) {
    kit::waitWhileInactive();
    const char* shown = path ? path : "(null)";
    // Multiplied in 64 bits, because 65536 x 65536 cells would overflow an int.
    const std::int64_t cellsInGrid = static_cast<std::int64_t>(cellColumns) * cellRows;
    // Fewer cells than the grid holds are allowed; the rest of the grid is then left out.
    if (cellCount < 1 || cellColumns < 1 || cellRows < 1 || cellWidth < 1 || cellHeight < 1 ||
        cellCount > cellsInGrid || cellHandles == nullptr) {
        kit::logLine("LoadDivGraph %s: bad cell layout (%d cells, %d x %d of %d x %d)", shown,
                     cellCount, cellColumns, cellRows, cellWidth, cellHeight);
        return -1;
    }
    // Room for all cells is checked before the first is added, so running out of handles cannot
    // leave a half-loaded set. Every failing return comes before cellHandles is written.
    if (kit::freeHandles() < cellCount) {
        kit::logLine("LoadDivGraph %s: %d cells but only %d free image handles", shown, cellCount,
                     kit::freeHandles());
        return -1;
    }
    kit::Image image;
    std::string reason;
    if (!kit::loadImageFile(path, image, reason)) {
        kit::logLine("LoadDivGraph %s: %s", shown, reason.c_str());
        return -1;
    }
    // Only a picture smaller than the grid is refused; extra pixels at the right or bottom are
    // ignored.
    if (static_cast<std::int64_t>(cellColumns) * cellWidth > image.width ||
        static_cast<std::int64_t>(cellRows) * cellHeight > image.height) {
        kit::logLine("LoadDivGraph %s: picture of %d x %d is smaller than %d x %d cells of %d x %d",
                     shown, image.width, image.height, cellColumns, cellRows, cellWidth,
                     cellHeight);
        return -1;
    }
    // Cells are numbered row by row: with 4 columns of 32 x 48 cells, cell 6 is column 2 of row 1,
    // at (64, 48).
    for (int i = 0; i < cellCount; ++i) {
        cellHandles[i] = kit::addGraph(image, cellWidth * (i % cellColumns),
                                       cellHeight * (i / cellColumns), cellWidth, cellHeight);
    }
    return 0;
}

int DeleteAllGraph() {
    // Numbering starts from 0 again, so a handle kept from before may later name a different
    // image.
    kit::table.graphs = {};  // the transparent colour stays as set
    return 0;
}
