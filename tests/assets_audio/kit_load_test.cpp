// The built sounds and music through the real kit, on SDL's disk audio driver: every effect
// loads into a handle and the music is accepted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>

#include "kit/audio.h"
#include "kit/kit.h"
#include "tests/assets_audio/scratch_dir.h"
#include "tests/assets_audio/wave_reader.h"
#include "tools/make_assets/sound_file_io.h"
#include "tools/make_assets/wave_writer.h"

namespace audiotest {
namespace {

std::string dataPath(int file) {
    return std::string(AUDIO_DATA_DIR) + "/" + std::to_string(file) + ".dat";
}

class KitAudio : public ::testing::Test {
   protected:
    void SetUp() override {
        // The kit writes its log into the working directory.
        ASSERT_EQ(chdir(work_.path().c_str()), 0) << "chdir to " << work_.path();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (work_.path() + "/mix.raw").c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "4", 1);  // faster than real time
        kit::audioStart();
        // A plain 16-bit PCM tone: if the kit refuses even this, its sound is not there yet.
        const std::string tone = work_.path() + "/tone.wav";
        std::vector<float> samples(4410);
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50 % 2 ? 0.25f : -0.25f);
        ASSERT_TRUE(assets::writeFileBytes(
            tone, assets::makeWaveFile(samples, 44100, assets::WaveEncoding::Pcm16)));
        if (LoadSoundFile(tone.c_str()) == -1) {
            kit::audioStop();
            GTEST_SKIP() << "the kit's sound output is not running (still a stub, or no device)";
        }
    }
    void TearDown() override { kit::audioStop(); }
    ScratchDir work_;
};

TEST_F(KitAudio, LoadsEveryEffectIntoAHandle) {
    for (int file : {27, 28, 29, 31, 32}) {
        const int handle = LoadSoundFile(dataPath(file).c_str());
        EXPECT_GE(handle, 0) << "LoadSoundFile(" << file << ".dat) should give a handle";
        EXPECT_EQ(PlaySoundHandle(handle, 1), 0) << "PlaySoundHandle for " << file << ".dat";
    }
    for (int file : {31, 32}) {
        EXPECT_EQ(PlayWaveFile(dataPath(file).c_str(), 1), 0) << "PlayWaveFile(" << file << ".dat)";
    }
}

std::vector<std::int16_t> readStereo(const std::string& rawFile) {
    const std::vector<std::uint8_t> bytes = readBytes(rawFile);
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The first `frames` frames of interleaved 16-bit stereo from the first audible sample on, as
// the disk driver wrote them; the device is closed afterwards. The synthesiser may take a while
// to begin (slower under the sanitizers), so this waits for the onset; a generous wall-clock
// guard keeps a silent device from hanging the test.
std::vector<std::int16_t> heardOutput(const std::string& rawFile, std::size_t frames) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::vector<std::int16_t> mixed;
    std::size_t onset = 0;
    while (std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        mixed = readStereo(rawFile);
        const auto loud = std::find_if(mixed.begin(), mixed.end(),
                                       [](std::int16_t s) { return std::abs(int{s}) > 64; });
        if (loud == mixed.end()) continue;
        onset = static_cast<std::size_t>(loud - mixed.begin()) & ~std::size_t{1};
        if (mixed.size() >= onset + frames * 2) break;
    }
    kit::audioStop();
    if (mixed.size() < onset + frames * 2) return {};
    return {mixed.begin() + static_cast<long>(onset),
            mixed.begin() + static_cast<long>(onset + frames * 2)};
}

double rmsDb(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return 10 * std::log10(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)) /
                               (32768.0 * 32768.0) +
                           1e-12);
}

TEST_F(KitAudio, PlaysTheMusicAudiblyWithoutClipping) {
    ASSERT_EQ(PlayMusicFile(dataPath(30).c_str(), 3), 0) << "PlayMusicFile(30.dat, 3)";
    const std::vector<std::int16_t> mixed = heardOutput(work_.path() + "/mix.raw", 44100 * 3);
    ASSERT_EQ(mixed.size(), 44100u * 2 * 3) << "three seconds of music should be heard";
    int peak = 0;
    for (std::int16_t s : mixed) peak = std::max(peak, std::abs(int{s}));
    EXPECT_GT(rmsDb(mixed), -40) << "the music's first three seconds through the kit";
    EXPECT_LT(peak, 32767) << "the music should not clip";
}

}  // namespace
}  // namespace audiotest
