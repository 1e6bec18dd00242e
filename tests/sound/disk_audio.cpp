/*
 * Runs the kit's audio into a raw file and measures it while it plays. A post-mix callback on the
 * audio thread counts frames and notes the first loud one, and the waiting methods poll those two
 * atomics. The counters are shared by the whole process, so only one DiskAudio may be in use at a
 * time. stop() closes the device before reading the file and returns samples whose index 0 matches
 * frame 0 of the count.
 */
#include "tests/sound/disk_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "kit/audio.h"
#include "kit/audio_device.h"

namespace soundtest {
namespace {

constexpr int kLoud = 200;

std::atomic<long> mixedFrames{0};
std::atomic<long> firstLoud{-1};

void SDLCALL watchOutput(void*, Uint8* stream, int bytes) {
    if (firstLoud.load() < 0) {
        const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
        for (int i = 0; i < bytes / 2; ++i) {
            if (std::abs(int{samples[i]}) > kLoud) {
                // Samples alternate left and right, so index 5 lies in frame 2. mixedFrames still
                // holds the frames before this buffer, as it grows only after the scan.
                firstLoud = mixedFrames.load() + i / 2;
                break;
            }
        }
    }
    // A frame is two 16-bit samples, 4 bytes: 2048 bytes add 512 frames.
    mixedFrames += bytes / 4;
}

}  // namespace

DiskAudio::DiskAudio(const std::string& rawFile, int delayMs) : file_(rawFile) {
    // SDL looks these up when it opens the device, so they must be set before audioStart.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMs).c_str(), 1);
    mixedFrames = 0;
    firstLoud = -1;
    kit::audioStart();
    if (running()) Mix_SetPostMix(watchOutput, nullptr);
}

DiskAudio::~DiskAudio() {
    if (!stopped_) stop();
}

bool DiskAudio::running() const {
    return kit::audioDevice().has_value();
}

long DiskAudio::framesMixed() const {
    return mixedFrames.load();
}

namespace {
// A guard of wall time, far beyond what any wait needs, so a dead device fails the test
// instead of hanging it.
template <typename Done>
void waitOn(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
}  // namespace

void DiskAudio::waitUntil(long frame) const {
    // A device that is gone ends the wait early, as does the time guard, so returning does not
    // prove the frame was reached.
    waitOn([&] { return !running() || mixedFrames.load() >= frame; });
}

long DiskAudio::waitForSound() const {
    waitOn([&] { return !running() || firstLoud.load() >= 0; });
    return firstLoud.load();
}

std::vector<std::int16_t> DiskAudio::stop() {
    kit::audioStop();
    stopped_ = true;
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The device plays a few buffers before we can hook in and count; every later buffer is
    // counted and written, so the uncounted ones are the file's first.
    const std::size_t counted = static_cast<std::size_t>(mixedFrames.load()) * 4;
    // With 10240 bytes in the file and 2048 frames counted (8192 bytes), the first 2048 bytes are
    // dropped.
    const std::size_t skipped = bytes.size() > counted ? bytes.size() - counted : 0;
    std::vector<std::int16_t> samples((bytes.size() - skipped) / 2);
    std::copy_n(bytes.data() + skipped, samples.size() * 2,
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

int peak(const std::vector<std::int16_t>& stereo, long from, long to) {
    int best = 0;
    from = std::max(from, 0L);
    // After clamping, an empty or reversed range skips the loop and gives 0.
    to = std::min(to, frameCount(stereo));
    for (long i = from * 2; i < to * 2; ++i)
        best = std::max(best, std::abs(int{stereo[static_cast<std::size_t>(i)]}));
    return best;
}

long firstAbove(const std::vector<std::int16_t>& stereo, long from, int level) {
    for (long f = std::max(from, 0L); f < frameCount(stereo); ++f) {
        if (peak(stereo, f, f + 1) > level) return f;
    }
    return -1;
}

long lastAbove(const std::vector<std::int16_t>& stereo, int level) {
    for (long f = frameCount(stereo) - 1; f >= 0; --f) {
        if (peak(stereo, f, f + 1) > level) return f;
    }
    return -1;
}

}  // namespace soundtest
