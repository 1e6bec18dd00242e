// What sound costs: the music's synthesis per second of music (CPU of the whole process,
// with the audio thread, less the same run without music) and the main thread's time for a
// PlaySoundHandle and a PlayMusicFile call. Not a test: run it by hand.
//   sound_cost [song.mid]   (default: a looped piano note written here)
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "tests/sound/disk_audio.h"
#include "tests/sound/sound_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double microseconds(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// CPU seconds per second of audio over `seconds` of output from now.
double cpuPerAudioSecond(const soundtest::DiskAudio& audio, int seconds) {
    const long start = audio.framesMixed();
    const double cpu = cpuSeconds();
    audio.waitUntil(start + soundtest::framesOf(seconds * 1000));
    const double audioSeconds = static_cast<double>(audio.framesMixed() - start) / soundtest::kRate;
    return (cpuSeconds() - cpu) / audioSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    soundtest::TempFolder folder;
    std::string song = argc > 1 ? argv[1] : folder.file("song.mid");
    if (argc <= 1) soundtest::writeFile(song, soundtest::midiNote(2000));
    soundtest::writeFile(folder.file("tone.wav"), soundtest::squareWave(50, 1000));

    // 1 ms per 12 ms buffer: about eleven times real time, so the run is short.
    soundtest::DiskAudio audio(folder.file("out.raw"), 1);
    if (!audio.running()) {
        std::fprintf(stderr, "no audio device\n");
        return 1;
    }
    const double idle = cpuPerAudioSecond(audio, 20);

    const auto callStart = Clock::now();
    const int played = PlayMusicFile(song.c_str(), 3);
    const double musicCall = microseconds(Clock::now() - callStart);
    const long heard = audio.waitForSound();
    const double heardAfter = microseconds(Clock::now() - callStart) / 1000.0;
    if (played != 0 || heard < 0) {
        std::fprintf(stderr, "music did not play\n");
        return 1;
    }
    const double withMusic = cpuPerAudioSecond(audio, 60);

    audio.stop();

    // Sound starts at real-time speed, with the music playing: the mixer holds its lock while
    // FluidSynth renders, and a start that comes then waits for it.
    soundtest::DiskAudio realTime(folder.file("out2.raw"), 12);
    PlayMusicFile(song.c_str(), 3);
    realTime.waitForSound();
    const int handle = LoadSoundFile(folder.file("tone.wav").c_str());
    std::vector<double> calls;
    for (int i = 0; i < 1000; ++i) {
        const auto t = Clock::now();
        PlaySoundHandle(handle, 1);
        calls.push_back(microseconds(Clock::now() - t));
        std::this_thread::sleep_for(std::chrono::microseconds(2500));
    }
    std::sort(calls.begin(), calls.end());

    std::printf("music %s\n", song.c_str());
    std::printf("mixer without music:  %.2f %% of a core per second of audio\n", idle * 100);
    std::printf("mixer with music:     %.2f %% of a core per second of audio\n", withMusic * 100);
    std::printf("music synthesis:      %.2f %% of a core\n", (withMusic - idle) * 100);
    std::printf("PlayMusicFile call:   %.0f us on the main thread; heard after %.0f ms\n",
                musicCall, heardAfter);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident size:   %ld MB\n", usage.ru_maxrss / 1024);
    std::printf("PlaySoundHandle call: median %.1f us, 99th percentile %.1f us, max %.1f us\n",
                calls[calls.size() / 2], calls[calls.size() * 99 / 100], calls.back());
    return 0;
}
