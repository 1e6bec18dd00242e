// What the kit really plays, read back from SDL's disk audio driver.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "kit/kit.h"
#include "tests/sound/disk_audio.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

constexpr long kBuffer = 2 * 512;  // two mixer buffers: how late a start may be heard

class SoundOutput : public ::testing::Test {
   protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test waits for frames
    // from a driver that is not running.
    void SetUp() override {
        ASSERT_TRUE(audio.running()) << "kit::audioStart() on the disk driver";
    }

    // Gives back LoadSoundFile's result unchecked; the callers assert on it.
    int loadSquare(const char* name, int milliseconds, int amplitude) {
        writeFile(folder.file(name), squareWave(milliseconds, amplitude));
        return LoadSoundFile(folder.file(name).c_str());
    }

    // Must be declared before `audio`, whose output file lies in this folder. Members are
    // destroyed in reverse order, so the folder also outlasts the audio that writes there.
    TempFolder folder;
    DiskAudio audio{folder.file("out.raw")};
};

TEST_F(SoundOutput, PlayedSoundIsHeardFromWhereItWasStartedAndSilentBefore) {
    const int handle = loadSquare("tone.wav", 300, 8000);
    ASSERT_GE(handle, 0) << "LoadSoundFile(300 ms square wave)";
    // Lets some silence be mixed first; otherwise there would be little or no output before the
    // call to check.
    audio.waitFor(4 * kBuffer);
    // Mixing goes on while the call runs, so the exact start is unknown. Counts taken on both
    // sides of the call bracket it, and the checks below use `before` as the earliest frame and
    // `after` as the base for the latest.
    const long before = audio.framesMixed();
    ASSERT_EQ(PlaySoundHandle(handle, 1), 0) << "PlaySoundHandle(handle, 1)";
    const long after = audio.framesMixed();
    audio.waitUntil(after + framesOf(300) + 4 * kBuffer);
    const auto out = audio.stop();

    EXPECT_EQ(peak(out, 0, before), 0) << "output before the PlaySoundHandle call";
    // The square wave is at full height from its first frame, so any threshold well below 8000
    // finds the true start.
    const long onset = firstAbove(out, 0, 1000);
    EXPECT_GE(onset, before) << "the sound began before it was played";
    EXPECT_LE(onset, after + kBuffer) << "the sound began more than a buffer after the call";
    EXPECT_NEAR(peak(out, onset, onset + framesOf(300)), 8000, 100) << "level of the sound";
    EXPECT_NEAR(double(lastAbove(out, 1000) - onset), double(framesOf(300)), 100)
        << "type 1 plays the sound once, to its end";
}

TEST_F(SoundOutput, SecondPlayOfAPlayingSoundRestartsIt) {
    const int handle = loadSquare("tone.wav", 300, 8000);
    ASSERT_GE(handle, 0) << "LoadSoundFile(300 ms square wave)";
    ASSERT_EQ(PlaySoundHandle(handle, 1), 0) << "first PlaySoundHandle";
    // Halfway through the sound. Had the second play been ignored, the output would end about 150
    // ms short of the lower bound below.
    audio.waitFor(framesOf(150));
    const long before = audio.framesMixed();
    ASSERT_EQ(PlaySoundHandle(handle, 1), 0) << "second PlaySoundHandle while it plays";
    const long after = audio.framesMixed();
    audio.waitUntil(after + framesOf(300) + 4 * kBuffer);
    const auto out = audio.stop();

    const long end = lastAbove(out, 1000);
    EXPECT_GE(end, before + framesOf(300) - 100) << "the restarted sound plays its full length";
    EXPECT_LE(end, after + kBuffer + framesOf(300) + 100) << "the sound ends one length after";
    // Two copies in step would reach 16000, while a restarted one stays at 8000.
    EXPECT_LE(peak(out, 0, frameCount(out)), 8100) << "a restart, not a second copy mixed in";
}

TEST_F(SoundOutput, TwoHandlesPlayTogether) {
    const int first = loadSquare("first.wav", 400, 6000);
    const int second = loadSquare("second.wav", 400, 6000);
    ASSERT_GE(first, 0) << "LoadSoundFile(first)";
    ASSERT_EQ(second, first + 1) << "LoadSoundFile(second): the next handle";
    ASSERT_EQ(PlaySoundHandle(first, 1), 0) << "PlaySoundHandle(first, 1)";
    audio.waitFor(framesOf(100));
    ASSERT_EQ(PlaySoundHandle(second, 1), 0) << "PlaySoundHandle(second, 1)";
    // Two buffers after the call the second sound must be audible. It started about 100 ms into
    // the first, which leaves nearly 300 ms of overlap, so the 200 ms window checked below fits
    // inside.
    const long secondStart = audio.framesMixed() + kBuffer;
    audio.waitFor(framesOf(500));
    const auto out = audio.stop();

    EXPECT_NEAR(peak(out, secondStart, secondStart + framesOf(200)), 12000, 200)
        << "both sounds mixed while they overlap";
}

TEST_F(SoundOutput, PlayWaveFileCutsOffItsPreviousSound) {
    // The heights differ so that the sounds can be told apart: a threshold of 8000 is crossed by
    // the second alone, and a mix of both could reach 16000.
    writeFile(folder.file("long.wav"), squareWave(600, 6000));
    writeFile(folder.file("short.wav"), squareWave(200, 10000));
    ASSERT_EQ(PlayWaveFile(folder.file("long.wav").c_str(), 1), 0) << "PlayWaveFile(long)";
    audio.waitFor(framesOf(100));
    ASSERT_EQ(PlayWaveFile(folder.file("short.wav").c_str(), 1), 0) << "PlayWaveFile(short)";
    audio.waitFor(framesOf(700));
    const auto out = audio.stop();

    const long shortStart = firstAbove(out, 0, 8000);
    ASSERT_GE(shortStart, 0) << "the second sound was heard";
    EXPECT_NEAR(peak(out, 0, shortStart), 6000, 100) << "the first sound before the second";
    EXPECT_LE(peak(out, shortStart, frameCount(out)), 10100)
        << "the first sound no longer mixed in once the second starts";
    // The first sound had about 500 ms left when the second began. Had it merely been covered, it
    // would show again after the second's 200 ms.
    EXPECT_EQ(peak(out, shortStart + framesOf(200) + 100, frameCount(out)), 0)
        << "silence after the second sound, though the first would still play";
}

TEST_F(SoundOutput, DeleteAllSoundsSilencesEverything) {
    const int handle = loadSquare("loop.wav", 100, 5000);
    ASSERT_GE(handle, 0) << "LoadSoundFile(loop)";
    writeFile(folder.file("wave.wav"), squareWave(100, 3000));
    ASSERT_EQ(PlaySoundHandle(handle, 3), 0) << "PlaySoundHandle(handle, 3): loops";
    ASSERT_EQ(PlayWaveFile(folder.file("wave.wav").c_str(), 3), 0) << "PlayWaveFile(wave, 3)";
    // Three times the length of either sound, so whatever is still heard at the end of this wait
    // comes from looping.
    audio.waitFor(framesOf(300));
    // Taken before the extra start below, so the window that ends here holds only the two loops,
    // whose heights add up: 5000 + 3000 = 8000.
    const long before = audio.framesMixed();
    // A start that the audio thread has not taken yet must not outlive the delete either.
    ASSERT_EQ(PlaySoundHandle(handle, 3), 0) << "PlaySoundHandle(handle, 3) again";
    ASSERT_EQ(DeleteAllSounds(), 0) << "DeleteAllSounds()";
    const long after = audio.framesMixed();
    EXPECT_EQ(PlaySoundHandle(handle, 1), -1) << "PlaySoundHandle on a deleted handle";
    audio.waitFor(framesOf(300));
    const auto out = audio.stop();

    EXPECT_NEAR(peak(out, before - framesOf(100), before), 8000, 100)
        << "both looping sounds were playing (past their length) before the delete";
    // Audio mixed before the delete may still come out, hence the allowance of one kBuffer before
    // silence is required.
    EXPECT_EQ(peak(out, after + kBuffer, frameCount(out)), 0) << "silence after DeleteAllSounds";
}

TEST_F(SoundOutput, MusicIsHeardAndLoopsWithoutAGap) {
    // A piano note held to the very end of a 300 ms file: played once, it has died away
    // (below 10) a second later; looped, each pass strikes it again at once.
    writeFile(folder.file("song.mid"), midiNote(300));
    ASSERT_EQ(PlayMusicFile(folder.file("song.mid").c_str(), 3), 0) << "PlayMusicFile(song, 3)";
    // Times are counted from the first audible frame, not from the call, so the time the
    // synthesizer needs to get going does not matter.
    const long onset = audio.waitForSound();
    ASSERT_GE(onset, 0) << "the music was heard";
    EXPECT_TRUE(Mix_HasMusicDecoder("FLUIDSYNTH")) << "music decoders: FluidSynth opened";
    EXPECT_FALSE(Mix_HasMusicDecoder("TIMIDITY")) << "music decoders: Timidity stays off";
    EXPECT_FALSE(Mix_HasMusicDecoder("NATIVEMIDI")) << "music decoders: native MIDI stays off";
    audio.waitUntil(onset + framesOf(1300));
    const auto out = audio.stop();

    // By 1000 ms the 300 ms file is in its fourth pass (900 to 1200 ms), where a single play would
    // long have faded.
    EXPECT_GT(peak(out, onset + framesOf(1000), onset + framesOf(1200)), 3000)
        << "still playing three lengths of the file later";
    // Starts at the highest 16-bit sample, so the first quieter window replaces it.
    int quietest = 32767;
    long quietestAt = 0;
    // Note 60 is about 262 Hz, so 10 ms covers more than two of its periods. A low peak in a
    // window therefore means real quiet, not a zero crossing.
    for (long f = onset; f < onset + framesOf(1200); f += framesOf(10)) {
        if (peak(out, f, f + framesOf(10)) < quietest) {
            quietest = peak(out, f, f + framesOf(10));
            quietestAt = (f - onset) * 1000 / kRate;
        }
    }
    // A gap would fall to near silence; the held note stays above 2000 with either of Debian's
    // General MIDI soundfonts (TimGM6mb's piano dies away faster than FluidR3's).
    EXPECT_GT(quietest, 1000) << "quietest 10 ms across four loop points (no gap, no dip), at "
                              << quietestAt << " ms";
}

}  // namespace
}  // namespace soundtest
