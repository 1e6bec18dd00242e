/*
 * Works out how much memory the busy frame's drawing must write, and replays just that traffic.
 * memoryLimitStart walks the draws of a frame once and stores a clipped copy for each in the
 * file's one list; memoryLimitFrame clears the back buffer and runs the list, and memoryLimitBytes
 * adds up the same work. The list is a snapshot: a later change of the play state does not reach
 * it.
 */
#include "bench/memory_limit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/game.h"
#include "kit/backbuffer.h"
#include "kit/blit.h"
#include "kit/graphs.h"

namespace bench {
namespace {

struct Copy {
    std::size_t destination = 0;  // in pixels from the buffer's start
    // Borrowed from the kit's graph or from textSource, so both must outlive the list.
    const std::uint16_t* source = nullptr;
    std::size_t bytes = 0;
};

struct MemoryLimit {
    std::vector<Copy> copies;
    std::vector<std::uint16_t> textSource;
    int textAdvance = 0;
    int textHeight = 0;
};
MemoryLimit limit;

// Turns one draw into one flat copy. If 44 x 64 pixels of a picture stay visible, it stores 2816
// pixels, or 5632 bytes, read from the start of the picture in one piece.
void addCopy(const std::uint16_t* source, std::int64_t x, std::int64_t y, int width, int height) {
    const kit::BackBuffer& buffer = kit::backBuffer();
    const kit::VisibleRect visible = kit::clipPicture(buffer.clip, x, y, width, height);
    // A draw wholly off the screen writes nothing and gets no entry.
    if (visible.width <= 0 || visible.height <= 0) return;
    const std::size_t pixels = static_cast<std::size_t>(visible.width) * visible.height;
    // Kept inside the buffer: the bytes count, not where they land.
    const std::size_t start =
        std::min(static_cast<std::size_t>(visible.destTop) * buffer.width + visible.destLeft,
                 buffer.pixels.size() - pixels);
    limit.copies.push_back({start, source, pixels * 2});
}

void addGraph(int handle, int x, int y) {
    const kit::Graph* graph = kit::graphAt(handle);
    if (graph == nullptr) return;
    addCopy(graph->image.pixels.data(), x, y, graph->image.width, graph->image.height);
}

void addText(int x, int y, const char* text) {
    const int width = static_cast<int>(std::strlen(text)) * limit.textAdvance;
    addCopy(limit.textSource.data(), x, y, width, limit.textHeight);
}

}  // namespace

void memoryLimitStart(int textAdvance, int textHeight) {
    // Starts from an empty list, so a second call does not add the frame twice.
    limit = {};
    limit.textAdvance = textAdvance;
    limit.textHeight = textHeight;
    // Filled before the first addText, which keeps a pointer into it. 640 pixels a row cover a
    // text clipped to the screen's width.
    limit.textSource.assign(static_cast<std::size_t>(640) * textHeight, 0xFFFF);
    // DrawScene
    addGraph(FieldGraph, FieldX, FieldY);
    addGraph(PlayerGraph[PlayerCell], PlayerX, PlayerY);
    if (EnemyState == 1) addGraph(EnemyGraph, EnemyX, EnemyY);
    if (BossActive == 1) addGraph(BossGraph, BossX, BossY);
    if (ShotActive == 1) addGraph(ShotGraph, ShotX, ShotY);
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) addGraph(BulletGraph, BulletX[i], BulletY[i]);
    }
    addGraph(PanelGraph, 9, 428);
    addGraph(FrameGraph, 0, 0);
    // DrawStatusBar
    std::snprintf(ScoreText, sizeof ScoreText, "SCORE:%d", Score);
    addText(10, 10, ScoreText);
    std::snprintf(HiScoreText, sizeof HiScoreText, "HI-SCORE:%d", HiScore);
    addText(280, 10, HiScoreText);
    addGraph(PanelGraph, 9, 428);
    for (int k = 1; k <= 5; k++)
        addGraph(Lives >= k ? LifeOnGraph : LifeOffGraph, 13 + 30 * (k - 1), 435);
    // DrawOverlay
    addGraph(FrameGraph, 0, 0);
    // The same conditions as in the SDL reference; the two lists of draws must change together.
    if (EnemyY >= 398 && EnemyX <= 167 && EnemyState == 1) addGraph(EnemyTopGraph, EnemyX, EnemyY);
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) addGraph(BulletTopGraph, BulletX[i], BulletY[i]);
    }
}

void memoryLimitFrame() {
    kit::BackBuffer& buffer = kit::backBuffer();
    std::uint16_t* pixels = buffer.pixels.data();
    std::memset(pixels, 0, buffer.pixels.size() * 2);
    for (const Copy& copy : limit.copies)
        std::memcpy(pixels + copy.destination, copy.source, copy.bytes);
}

// For a 640 x 480 buffer the clearing alone is 614400 bytes.
long long memoryLimitBytes() {
    long long bytes = static_cast<long long>(kit::backBuffer().pixels.size()) * 2;
    for (const Copy& copy : limit.copies) bytes += static_cast<long long>(copy.bytes);
    return bytes;
}

}  // namespace bench
