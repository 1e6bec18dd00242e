// The timed loops: the busy play frame by the kit, by plain SDL and at the memory limit; the
// present by the kit and by SDL's own calls; the status texts; the stretched start picture.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_count.h"
#include "bench/memory_limit.h"
#include "bench/sdl_frame.h"
#include "game/game.h"
#include "kit/backbuffer.h"
#include "kit/display.h"
#include "kit/kit.h"
#include "kit/present.h"

namespace {

// Allocations per iteration on the benchmark's thread, as a counter next to the time.
class AllocationCounter {
   public:
    explicit AllocationCounter(benchmark::State& state)
        : state_(state), start_(bench::allocCount().thread) {}
    ~AllocationCounter() {
        state_.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(bench::allocCount().thread - start_),
                               benchmark::Counter::kAvgIterations);
    }

   private:
    benchmark::State& state_;
    long long start_;
};

void PlayFrameKit(benchmark::State& state) {
    AllocationCounter allocations(state);
    for (auto _ : state) {
        DrawScene();
        DrawStatusBar();
        DrawOverlay();
        benchmark::ClobberMemory();
    }
}

void PlayFrameSdlRle(benchmark::State& state) {
    for (auto _ : state) {
        bench::sdlDrawFrame();
        benchmark::ClobberMemory();
    }
}

void PlayFrameMemoryLimit(benchmark::State& state) {
    for (auto _ : state) {
        bench::memoryLimitFrame();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * bench::memoryLimitBytes());
}

// A new frame every time: the present skips a frame equal to the one on screen, so each
// iteration asks for the redraw that a changed back buffer would bring.
void PresentKit(benchmark::State& state) {
    kit::setPresentPacing(false);
    AllocationCounter allocations(state);
    for (auto _ : state) {
        kit::redrawNextPresent();
        PresentScreen();
    }
    kit::setPresentPacing(true);
}

// The same frame again, as in most passes of the title menu: compared and skipped.
void PresentKitUnchanged(benchmark::State& state) {
    kit::setPresentPacing(false);
    AllocationCounter allocations(state);
    for (auto _ : state) PresentScreen();
    kit::setPresentPacing(true);
}

struct TextureFree {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

// What one writes without our kit: an RGB565 streaming texture, updated, copied and presented.
void PresentSdl(benchmark::State& state) {
    SDL_Renderer* renderer = SDL_GetRenderer(kit::kitWindow());
    const kit::BackBuffer& buffer = kit::backBuffer();
    std::unique_ptr<SDL_Texture, TextureFree> texture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                          buffer.width, buffer.height));
    if (!texture) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    const kit::ScreenRect rect =
        kit::letterboxRect(outputWidth, outputHeight, buffer.width, buffer.height);
    const SDL_Rect target{rect.x, rect.y, rect.w, rect.h};
    for (auto _ : state) {
        SDL_UpdateTexture(texture.get(), nullptr, buffer.pixels.data(), buffer.width * 2);
        SDL_RenderCopy(renderer, texture.get(), nullptr, &target);
        SDL_RenderPresent(renderer);
    }
}

void StatusTexts(benchmark::State& state) {
    AllocationCounter allocations(state);
    const int white = GetColor(255, 255, 255);
    for (auto _ : state) {
        DrawString(10, 10, ScoreText, white, 0);
        DrawString(280, 10, HiScoreText, white, 0);
        benchmark::ClobberMemory();
    }
}

// The start sequence's last step: 800 x 800 around the centre, clipped to the screen.
void StretchedStartPicture(benchmark::State& state) {
    AllocationCounter allocations(state);
    for (auto _ : state) {
        DrawExtendGraph(-80, -160, 720, 640, StartGraph, 1);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(PlayFrameKit)->Unit(benchmark::kNanosecond);
BENCHMARK(PlayFrameSdlRle)->Unit(benchmark::kNanosecond);
BENCHMARK(PlayFrameMemoryLimit)->Unit(benchmark::kNanosecond);
BENCHMARK(PresentKit)->Unit(benchmark::kNanosecond);
BENCHMARK(PresentKitUnchanged)->Unit(benchmark::kNanosecond);
BENCHMARK(PresentSdl)->Unit(benchmark::kNanosecond);
BENCHMARK(StatusTexts)->Unit(benchmark::kNanosecond);
BENCHMARK(StretchedStartPicture)->Unit(benchmark::kNanosecond);
