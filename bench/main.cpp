// quenloft_bench [--data DIR] [--startup-runs N] [--rest-seconds S] [benchmark options]
//
// DIR holds the built data/ folder (the build directory by default). Runs headless: the dummy
// video and audio drivers unless SDL_VIDEODRIVER / SDL_AUDIODRIVER say otherwise. Prints Google
// Benchmark's table, then every figure with its ratio to its reference and its target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/game_session.h"
#include "bench/memory_limit.h"
#include "bench/rest_usage.h"
#include "bench/sdl_frame.h"
#include "bench/startup_runs.h"
#include "bench/work_dir.h"
#include "game/game.h"
#include "kit/backbuffer.h"

namespace {

// Defaults stand for the options main does not find on the command line.
struct Options {
    std::string dataParent = QUENLOFT_DATA_PARENT;
    int startupRuns = 9;
    // Wall time for one of measureRest's eight measurements, so 3 takes at least 24 seconds in
    // all.
    double restSeconds = 3;
};

// Google Benchmark's console table, with each time kept for the summary.
class CollectingReporter : public benchmark::ConsoleReporter {
   public:
    bool ReportContext(const Context& context) override {
        return benchmark::ConsoleReporter::ReportContext(context);
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark; without, its single run.
        for (const Run& run : runs) {
            // A run that ended in an error has no usable time, so nothing is stored for it.
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Mean, deviation and the other aggregates arrive here as well; only the median may
            // pass.
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string name = run.run_name.function_name;
            // A median once stored is kept: a single run of the same name that comes later must
            // not replace it.
            if (!median && medians.count(name) != 0) continue;
            if (median) medians.insert(name);
            // The time per iteration in the benchmark's own unit. The benchmarks are registered
            // with kNanosecond; one registered in another unit would put a wrong scale into this
            // map.
            nanoseconds[name] = run.GetAdjustedRealTime();
            // Only benchmarks that hold an AllocationCounter have this counter, so the allocations
            // map can be shorter than the map of times.
            const auto counter = run.counters.find("allocs/iter");
            if (counter != run.counters.end()) allocations[name] = counter->second;
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    // Gives 0 for a name with no stored time, as when a benchmark filter left it out. The name is
    // the bare function name, without the repetition suffixes.
    double time(const std::string& name) const {
        const auto found = nanoseconds.find(name);
        return found == nanoseconds.end() ? 0 : found->second;
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> allocations;
    std::set<std::string> medians;
};

const char* verdict(bool met) {
    return met ? "met" : "MISSED";
}

// How many times b goes into a: 400 ns against 500 ns gives 0.80. A zero b gives 0 instead of a
// division by zero.
double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

// Draws the current play state once by the kit and once by SDL, then counts the 16-bit pixels that
// are not equal. Nothing moves between the two drawings, so a difference comes from the drawing
// itself. One index serves both buffers, which therefore must have the same size and rows without
// padding.
int differingPixels() {
    DrawScene();
    DrawStatusBar();
    DrawOverlay();
    bench::sdlDrawFrame();
    const kit::BackBuffer& buffer = kit::backBuffer();
    const std::uint16_t* reference = bench::sdlFramePixels();
    int differing = 0;
    for (std::size_t i = 0; i < buffer.pixels.size(); ++i)
        differing += buffer.pixels[i] != reference[i];
    return differing;
}

// Must run before stopGame and sdlFrameStop: memoryLimitBytes still reads the kit's back buffer.
// Times come from the reporter by benchmark function name, so renaming a benchmark means changing
// its name here too.
void printSummary(const CollectingReporter& times, const bench::StartupFigures& startup,
                  const bench::RestFigures& rest, int differing) {
    const double frame = times.time("PlayFrameKit");
    const double sdl = times.time("PlayFrameSdlRle");
    const double limit = times.time("PlayFrameMemoryLimit");
    const double present = times.time("PresentKit");
    const double sdlPresent = times.time("PresentSdl");
    std::printf("\n==== Quenloft figures (%u cores) ====\n", std::thread::hardware_concurrency());
    std::printf("Play frame (DrawScene + DrawStatusBar + DrawOverlay, busy):\n");
    std::printf("  kit %.0f ns | SDL RLE %.0f ns | memory limit %.0f ns (%.2f MB written)\n", frame,
                sdl, limit, static_cast<double>(bench::memoryLimitBytes()) / 1e6);
    std::printf("  kit / SDL RLE      = %.2f  (target <= 0.80: %s)\n", ratio(frame, sdl),
                verdict(ratio(frame, sdl) <= 0.8));
    std::printf("  kit / memory limit = %.2f  (target <= 1.30: %s)\n", ratio(frame, limit),
                verdict(ratio(frame, limit) <= 1.3));
    std::printf("  pixels differing from the SDL reference: %d\n", differing);
    std::printf("Present (pacing off):\n");
    std::printf(
        "  kit %.0f ns | SDL RGB565 texture path %.0f ns | kit / SDL = %.2f  (target "
        "<= 1.00: %s)\n",
        present, sdlPresent, ratio(present, sdlPresent),
        verdict(ratio(present, sdlPresent) <= 1.0));
    std::printf("  kit, the frame on screen again (skipped, only compared): %.0f ns\n",
                times.time("PresentKitUnchanged"));
    std::printf("Text and stretch:\n");
    std::printf("  DrawString, both status texts: %.0f ns\n", times.time("StatusTexts"));
    std::printf("  DrawExtendGraph, 800 x 800 start picture: %.0f ns\n",
                times.time("StretchedStartPicture"));
    std::printf("Start-up, process start to the first present less the first wait (%d runs):\n",
                startup.runs);
    // The test on runs keeps a start-up that was never measured from passing as one under 150 ms.
    std::printf("  median %.1f ms (fastest %.1f, slowest %.1f)  (target < 150 ms: %s)\n",
                startup.medianMs, startup.fastestMs, startup.slowestMs,
                verdict(startup.runs > 0 && startup.medianMs < 150));
    std::printf(
        "  medians: to InitializeKit's end %.1f ms, ranking + loads + music %.1f ms, to "
        "the wait %.1f ms, the first present %.1f ms; the wait left out %.1f ms\n",
        startup.initMs, startup.loadsMs, startup.toWaitMs, startup.presentMs, startup.waitMs);
    std::printf("Rest, CPU per wall second (process / game thread), music %s:\n",
                rest.musicPlaying ? "playing" : "NOT playing");
    // A target of 0 means there is none: the line then shows the two shares without a verdict. The
    // verdict looks at the whole process, not at the game's thread alone.
    const auto line = [](const char* what, const bench::CpuShare& cpu, double target) {
        if (target > 0) {
            std::printf("  %-28s %6.2f %% / %6.2f %%  (target < %.0f %%: %s)\n", what,
                        cpu.processPercent, cpu.mainPercent, target,
                        verdict(cpu.processPercent < target));
        } else {
            std::printf("  %-28s %6.2f %% / %6.2f %%\n", what, cpu.processPercent, cpu.mainPercent);
        }
    };
    line("opening's waits, music", rest.waitsWithMusic, 2);
    line("title menu, music", rest.menuWithMusic, 2);
    line("play at 60 fps, music", rest.playWithMusic, 10);
    line("music synthesis alone", rest.musicAlone, 0);
    line("idle, no music", rest.silence, 0);
    line("opening's waits, no music", rest.waits, 2);
    line("title menu, no music", rest.menu, 2);
    line("play at 60 fps, no music", rest.play, 0);
    std::printf("Memory:\n");
    std::printf("  peak resident size during play %lld KiB (resident after play %lld KiB)\n",
                rest.peakResidentKiB, rest.residentKiB);
    // The target is exactly zero, so a single allocation misses it: one in 180 frames prints as
    // 0.006.
    std::printf(
        "  allocations per play frame: game thread %.3f (target 0: %s), all threads "
        "%.3f over %lld frames\n",
        rest.playAllocationsPerFrame, verdict(rest.playAllocationsPerFrame == 0),
        rest.playProcessAllocationsPerFrame, rest.playFrames);
    for (const auto& [name, count] : times.allocations) {
        std::printf("  allocations per iteration of %s: %.3f\n", name.c_str(), count);
    }
}

}  // namespace

// Measures in an order that matters: start-up runs first, then the kit and the busy frame, the two
// references built from that frame, the timed loops, and last the rest figures, which change the
// play state and stop the music.
int main(int argc, char** argv) {
    Options options;
    // Google Benchmark expects the program name in front, as in argv. What the loop below does not
    // recognise is added behind it.
    std::vector<char*> passOn{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option of ours needs a value after it; given last without one, it goes on to Google
        // Benchmark like an unknown argument.
        if (argument == "--data" && i + 1 < argc) {
            options.dataParent = argv[++i];
        } else if (argument == "--startup-runs" && i + 1 < argc) {
            options.startupRuns = std::atoi(argv[++i]);
        } else if (argument == "--rest-seconds" && i + 1 < argc) {
            options.restSeconds = std::atof(argv[++i]);
        } else {
            passOn.push_back(argv[i]);
        }
    }
    // The machine is shared: the median of several repetitions unless told otherwise.
    bool repetitionsGiven = false;
    for (const char* argument : passOn) {
        // 23 is the length of the compared text, so the option counts with whatever value follows,
        // =1 as well as =20.
        repetitionsGiven |= std::strncmp(argument, "--benchmark_repetitions", 23) == 0;
    }
    // passOn holds bare pointers into these two strings, so they live in main's scope and not
    // inside the if below, where they would be gone before Initialize reads them.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    if (!repetitionsGiven) {
        passOn.push_back(repetitions.data());
        passOn.push_back(aggregatesOnly.data());
    }
    // The last argument 0 keeps a driver the caller has already chosen. Both must be set before
    // SDL starts, since it reads them then.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // Before the kit starts here, so the runs have the machine to themselves.
    const bench::StartupFigures startup =
        bench::measureStartup(QUENLOFT_PROBE, options.dataParent, options.startupRuns);

    // The current directory changes only here, after measureStartup has had dataParent, which may
    // be a relative path.
    const bench::WorkDir work(options.dataParent);
    if (work.path().empty() || chdir(work.path().c_str()) != 0) {
        std::fprintf(stderr, "no working directory for the benchmark\n");
        return 1;
    }
    // Set before the kit starts, and with 1, so it replaces a value from the caller's environment.
    setenv("XDG_RUNTIME_DIR", work.runtimeDir().c_str(), 1);
    if (!bench::startGame()) {
        std::fprintf(stderr, "the kit did not start; see %s/AppLog.txt\n", work.path().c_str());
        return 1;
    }
    // The SDL reference, the memory limit and the timed loops all read this state, so it must be
    // in place before them and stay unchanged until they are done.
    bench::setBusyFrame();
    if (!bench::sdlFrameStart()) {
        std::fprintf(stderr, "the SDL reference could not be built\n");
        return 1;
    }
    // Takes its text size from the font that sdlFrameStart has just loaded, so the two calls
    // cannot change places.
    bench::memoryLimitStart(bench::sdlFontAdvance(), bench::sdlFontHeight());
    const int differing = differingPixels();

    // Initialize removes the options it knows from the array and lowers the count to match, so it
    // needs a count of its own.
    int passCount = static_cast<int>(passOn.size());
    benchmark::Initialize(&passCount, passOn.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Not before the loops: it plays real frames, which move the figures, and it ends with the
    // music stopped.
    const bench::RestFigures rest = bench::measureRest(options.restSeconds);
    printSummary(reporter, startup, rest, differing);

    // The SDL surfaces go before the kit shuts down.
    bench::sdlFrameStop();
    bench::stopGame();
    return 0;
}
