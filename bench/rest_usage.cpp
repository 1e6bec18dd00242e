/*
 * Measures what the running game costs the processor in its quiet and busy states. measureRest
 * goes through waits, menu and play with music, then breaks the music off and repeats them
 * without; share times a step by reading the CPU clocks before and after it. It must be called on
 * the game's thread, since the second figure counts the calling thread only.
 */
#include "bench/rest_usage.h"

#include <SDL_mixer.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "bench/alloc_count.h"
#include "bench/game_session.h"
#include "game/game.h"
#include "kit/display.h"
#include "kit/kit.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// User and system time together, for the whole process or the calling thread, as who says.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs `step` again and again for `seconds` of wall time.
template <typename Step>
CpuShare share(double seconds, Step&& step) {
    const double processStart = cpuSeconds(RUSAGE_SELF);
    const double mainStart = cpuSeconds(RUSAGE_THREAD);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) step();
    // Read again and not taken from seconds, because the last step may run past the end: with 2.5
    // seconds asked, three waits of 1000 ms take about 3.
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {100 * (cpuSeconds(RUSAGE_SELF) - processStart) / wall,
            100 * (cpuSeconds(RUSAGE_THREAD) - mainStart) / wall};
}

// Finds the line that starts with field and reads the number behind its colon. Gives 0 when the
// file does not open or the field is absent.
long long statusKiB(const char* field) {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) return 0;
    char line[256];
    long long value = 0;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, field, length) == 0) std::sscanf(line + length, ": %lld", &value);
    }
    std::fclose(file);
    return value;
}

void waitLikeTheOpening() {
    WaitMilliseconds(1000);
}

void sleepPlainly() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

RestFigures measureRest(double secondsEach) {
    RestFigures figures;
    kit::setPresentPacing(true);
    // The soundfont loads on a thread of its own; give the music time to start.
    for (int i = 0; i < 40 && Mix_PlayingMusic() == 0; ++i) WaitMilliseconds(50);
    // The loop gives up after 40 waits of 50 ms, about 2 seconds; the summary then says the music
    // was not playing.
    figures.musicPlaying = Mix_PlayingMusic() != 0;

    figures.waitsWithMusic = share(secondsEach, waitLikeTheOpening);
    figures.menuWithMusic = share(secondsEach, menuPass);

    setBusyFrame();
    // Taken right around the played frames, so the waits and menu passes before them do not count.
    const AllocCount before = allocCount();
    long long frames = 0;
    figures.playWithMusic = share(secondsEach, [&frames] {
        playOneFrame();
        ++frames;
    });
    const AllocCount after = allocCount();
    figures.playFrames = frames;
    if (frames > 0) {
        figures.playAllocationsPerFrame =
            static_cast<double>(after.thread - before.thread) / static_cast<double>(frames);
        figures.playProcessAllocationsPerFrame =
            static_cast<double>(after.process - before.process) / static_cast<double>(frames);
    }
    // Read before the second half, so the figures belong to play with music.
    figures.peakResidentKiB = statusKiB("VmHWM");
    figures.residentKiB = statusKiB("VmRSS");
    figures.musicAlone = share(secondsEach, sleepPlainly);

    // A file that does not exist: the kit stops the music first, then fails to play it.
    PlayMusicFile("./data/no-music.dat", PlayLoop);
    figures.silence = share(secondsEach, sleepPlainly);
    figures.waits = share(secondsEach, waitLikeTheOpening);
    figures.menu = share(secondsEach, menuPass);
    // The first round of play has moved the figures; this puts the same start back.
    setBusyFrame();
    figures.play = share(secondsEach, playOneFrame);
    return figures;
}

}  // namespace bench
