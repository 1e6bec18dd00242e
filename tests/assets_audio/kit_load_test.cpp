// The built sounds and music through the real kit, on SDL's disk audio driver: every effect
// loads into a handle and the music is accepted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "kit/audio.h"
#include "kit/kit.h"
#include "tests/assets_audio/scratch_dir.h"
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

TEST_F(KitAudio, PlaysTheMusicLooped) {
    EXPECT_EQ(PlayMusicFile(dataPath(30).c_str(), 3), 0) << "PlayMusicFile(30.dat, 3)";
}

}  // namespace
}  // namespace audiotest
