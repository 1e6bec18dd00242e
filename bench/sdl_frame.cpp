/*
 * Draws the busy frame with SDL's own run-length encoded, colour-keyed blits, as a reference for
 * the kit's speed and pixels. sdlFrameStart copies the loaded pictures and the font's glyphs into
 * SDL surfaces held in one file-wide frame; sdlDrawFrame reads the game's play state and blits
 * them into a plain pixel array, which sdlFramePixels hands out for comparison. The game's assets
 * must be loaded before the start, and sdlFrameStop drops everything.
 */
#include "bench/sdl_frame.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "kit/font.h"
#include "kit/graphs.h"

namespace bench {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Red and blue full, green zero in RGB565: the same colour that keyedSurface sets as its key.
constexpr std::uint16_t kMagenta = 0xF81F;
constexpr std::uint16_t kWhite = 0xFFFF;

struct GlyphSurface {
    Surface surface;
    int left = 0;
    int top = 0;
};

struct SdlFrame {
    // The memory behind screen, which only points into it: do not resize it while that surface is
    // in use.
    std::vector<std::uint16_t> screenPixels;
    Surface screen;
    std::vector<Surface> graphs;  // by kit handle
    std::array<GlyphSurface, kit::kLastGlyph - kit::kFirstGlyph + 1> glyphs;
    int ascender = 0;
    int advance = 0;
};
SdlFrame frame;

// Copies tightly packed pixels into a new surface with magenta as the transparent colour. Returns
// null when SDL cannot create it.
Surface keyedSurface(int width, int height, const std::uint16_t* pixels) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565));
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        // Row by row, because SDL may pad its rows: 3 pixels are 6 bytes, but the pitch can be 8.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    pixels + static_cast<std::size_t>(y) * width,
                    static_cast<std::size_t>(width) * 2);
    }
    SDL_SetColorKey(surface.get(), SDL_TRUE, SDL_MapRGB(surface->format, 255, 0, 255));
    // Asked for after the pixels are in place; the encoding is made from them when the surface is
    // first blitted.
    SDL_SetSurfaceRLE(surface.get(), 1);
    return surface;
}

void blit(int handle, int x, int y) {
    // A handle outside the copied range draws nothing.
    if (handle < 0 || handle >= static_cast<int>(frame.graphs.size())) return;
    SDL_Surface* source = frame.graphs[static_cast<std::size_t>(handle)].get();
    if (source == nullptr) return;
    // SDL uses only the position and writes the clipped size back, so the rectangle is made anew
    // for each blit.
    SDL_Rect place{x, y, 0, 0};
    SDL_BlitSurface(source, nullptr, frame.screen.get(), &place);
}

void text(int x, int y, const char* message) {
    int pen = x;
    // The pen moves in the loop header, so a character that is skipped below, such as a space,
    // still takes its width.
    for (const char* c = message; *c != '\0'; ++c, pen += frame.advance) {
        if (*c < kit::kFirstGlyph || *c > kit::kLastGlyph) continue;
        const GlyphSurface& glyph = frame.glyphs[static_cast<std::size_t>(*c - kit::kFirstGlyph)];
        if (!glyph.surface) continue;
        // Places the glyph from the baseline: with y 10, ascender 12 and top 9 its first row lands
        // on 13.
        SDL_Rect place{pen + glyph.left, y + frame.ascender - glyph.top, 0, 0};
        SDL_BlitSurface(glyph.surface.get(), nullptr, frame.screen.get(), &place);
    }
}

}  // namespace

bool sdlFrameStart() {
    frame.screenPixels.assign(640 * 480, 0);
    frame.screen.reset(SDL_CreateRGBSurfaceWithFormatFrom(frame.screenPixels.data(), 640, 480, 16,
                                                          640 * 2, SDL_PIXELFORMAT_RGB565));
    if (!frame.screen) return false;
    // Stops at the first handle without a graph. Pushing in handle order makes the index equal the
    // handle, which blit relies on.
    for (int handle = 0; const kit::Graph* graph = kit::graphAt(handle); ++handle) {
        frame.graphs.push_back(
            keyedSurface(graph->image.width, graph->image.height, graph->image.pixels.data()));
        if (!frame.graphs.back()) return false;
    }
    kit::FontCache font;
    std::string file;
    std::string reason;
    if (!kit::loadDefaultFont(font, file, reason)) {
        std::fprintf(stderr, "reference font: %s\n", reason.c_str());
        return false;
    }
    frame.ascender = font.ascender;
    frame.advance = font.advance;
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const kit::Glyph& glyph = font.glyphs[i];
        // A glyph without ink gets no surface, and text() passes over it.
        if (glyph.width <= 0 || glyph.height <= 0) continue;
        // Starts all transparent; the runs below then paint the ink white.
        std::vector<std::uint16_t> pixels(static_cast<std::size_t>(glyph.width) * glyph.height,
                                          kMagenta);
        for (int y = 0; y < glyph.height; ++y) {
            // rowFirst[y] to rowFirst[y + 1] bounds the runs of row y: with 0, 2, 3 row 0 has runs
            // 0 and 1, row 1 has run 2.
            for (auto r = glyph.ink.rowFirst[y]; r < glyph.ink.rowFirst[y + 1]; ++r) {
                const kit::OpaqueRun& run = glyph.ink.runs[r];
                std::fill_n(pixels.data() + static_cast<std::size_t>(y) * glyph.width + run.start,
                            run.length, kWhite);
            }
        }
        frame.glyphs[i] = {keyedSurface(glyph.width, glyph.height, pixels.data()), glyph.left,
                           glyph.top};
    }
    return true;
}

void sdlFrameStop() {
    // Frees the surfaces and the pixel array, so a pointer from sdlFramePixels is no longer valid
    // afterwards.
    frame = {};
}

// The same calls in the same order as DrawScene, DrawStatusBar and DrawOverlay.
void sdlDrawFrame() {
    SDL_FillRect(frame.screen.get(), nullptr, 0);
    blit(FieldGraph, FieldX, FieldY);
    blit(PlayerGraph[PlayerCell], PlayerX, PlayerY);
    if (EnemyState == 1) blit(EnemyGraph, EnemyX, EnemyY);
    if (BossActive == 1) blit(BossGraph, BossX, BossY);
    if (ShotActive == 1) blit(ShotGraph, ShotX, ShotY);
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) blit(BulletGraph, BulletX[i], BulletY[i]);
    }
    blit(PanelGraph, 9, 428);
    blit(FrameGraph, 0, 0);

    // Formatted inside the timed frame, into the game's own text buffer.
    std::snprintf(ScoreText, sizeof ScoreText, "SCORE:%d", Score);
    text(10, 10, ScoreText);
    std::snprintf(HiScoreText, sizeof HiScoreText, "HI-SCORE:%d", HiScore);
    text(280, 10, HiScoreText);
    blit(PanelGraph, 9, 428);
    // Five marks, 30 pixels apart, from x 13 to 133.
    for (int k = 1; k <= 5; k++)
        blit(Lives >= k ? LifeOnGraph : LifeOffGraph, 13 + 30 * (k - 1), 435);

    blit(FrameGraph, 0, 0);
    // True for the busy frame, where the enemy stands at (120, 410).
    if (EnemyY >= 398 && EnemyX <= 167 && EnemyState == 1) blit(EnemyTopGraph, EnemyX, EnemyY);
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) blit(BulletTopGraph, BulletX[i], BulletY[i]);
    }
}

int sdlFontAdvance() {
    return frame.advance;
}

int sdlFontHeight() {
    return kit::kFontPixelHeight;
}

// 640 x 480 pixels in RGB565, row after row without padding; they hold the last frame drawn.
const std::uint16_t* sdlFramePixels() {
    return frame.screenPixels.data();
}

}  // namespace bench
