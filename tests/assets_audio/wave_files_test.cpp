// The built sound effects as files: well-formed RIFF WAVE, the lengths the game's timing asks
// for, a level that neither clips nor vanishes, and no click at either end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/assets_audio/wave_reader.h"

namespace audiotest {
namespace {

// One built file and the range its length must lie in, both ends included.
struct EffectCase {
    int file;
    const char* what;
    double shortest;  // seconds
    double longest;
};

// The bounce must stay under a pass of the marker (8 x 125 ms); the shot repeats every few
// frames, so it is short; the start sound rings on into the game.
constexpr EffectCase kEffects[] = {
    {27, "kill", 0.3, 0.5},    {28, "shot", 0.08, 0.2}, {29, "player hit", 0.3, 0.5},
    {31, "bounce", 0.05, 0.3}, {32, "start", 1.0, 1.5},
};

// GoogleTest finds this through the parameter's namespace, so it has to stay beside EffectCase;
// failures then show the effect's name instead of the struct's raw bytes.
void PrintTo(const EffectCase& effect, std::ostream* out) {
    *out << effect.what;
}

std::string dataPath(int file) {
    return std::string(AUDIO_DATA_DIR) + "/" + std::to_string(file) + ".dat";
}

// Reads and parses the file afresh for each test. A fatal failure in SetUp keeps the test body
// from running, which is why the tests may dereference wave_ without a check.
class EffectFile : public ::testing::TestWithParam<EffectCase> {
   protected:
    void SetUp() override {
        std::string error;
        bytes_ = readBytes(dataPath(GetParam().file));
        wave_ = parseWave(bytes_, error);
        ASSERT_TRUE(wave_) << dataPath(GetParam().file) << " (" << GetParam().what
                           << ") should be RIFF WAVE: " << error;
    }
    std::vector<std::uint8_t> bytes_;
    std::optional<WaveFile> wave_;
};

TEST_P(EffectFile, HasAConsistentHeader) {
    const WaveFile& w = *wave_;
    const std::string name = std::to_string(GetParam().file) + ".dat";
    // The RIFF size leaves out the 8 bytes of the tag and of the size field itself.
    EXPECT_EQ(w.riffSize, w.fileSize - 8) << name << ": RIFF size should cover the whole file";
    EXPECT_TRUE(w.channels == 1 || w.channels == 2) << name << ": channels " << w.channels;
    EXPECT_TRUE(w.sampleRate == 44100 || w.sampleRate == 22050)
        << name << ": rate " << w.sampleRate;
    // Fatal, because the next check divides by it.
    ASSERT_GT(w.blockAlign, 0) << name;
    EXPECT_EQ(w.data.size() % static_cast<std::size_t>(w.blockAlign), 0u)
        << name << ": data should be whole blocks of " << w.blockAlign;
    if (w.formatTag == 1) {
        EXPECT_TRUE(w.bitsPerSample == 8 || w.bitsPerSample == 16)
            << name << ": bits " << w.bitsPerSample;
        // Stereo at 16 bits gives 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz a byte rate of
        // 176400.
        EXPECT_EQ(w.blockAlign, w.channels * w.bitsPerSample / 8) << name << ": PCM block align";
        EXPECT_EQ(w.byteRate, w.sampleRate * w.blockAlign) << name << ": PCM byte rate";
    } else {
        ASSERT_EQ(w.formatTag, 0x11) << name << ": only PCM and IMA ADPCM are expected";
        EXPECT_EQ(w.bitsPerSample, 4) << name << ": IMA ADPCM has 4 bits a sample";
        // Fatal, as the four bytes are indexed below: two little-endian fields, of which cbSize
        // counts only the bytes after itself, hence 2.
        ASSERT_EQ(w.fmtExtra.size(), 4u) << name << ": IMA fmt should carry cbSize and one field";
        EXPECT_EQ(w.fmtExtra[0] | (w.fmtExtra[1] << 8), 2) << name << ": cbSize";
        const int perBlock = w.fmtExtra[2] | (w.fmtExtra[3] << 8);
        // Each channel spends 4 bytes of the block on a header that holds one sample; the rest is
        // two samples a byte. A mono block of 256 gives 252 * 2 + 1 = 505, a stereo one 248 * 2 /
        // 2 + 1 = 249.
        EXPECT_EQ(perBlock, (w.blockAlign - 4 * w.channels) * 2 / w.channels + 1)
            << name << ": samplesPerBlock should match blockAlign " << w.blockAlign;
        ASSERT_TRUE(w.factSamples) << name << ": compressed WAVE needs a fact chunk";
        const auto blocks = w.data.size() / static_cast<std::size_t>(w.blockAlign);
        // Together the two bounds allow only lengths that end inside the last block: with 6 blocks
        // of 505, from 2526 to 3030.
        EXPECT_LE(*w.factSamples, blocks * static_cast<std::size_t>(perBlock))
            << name << ": fact length should fit in the blocks";
        EXPECT_GT(*w.factSamples, (blocks - 1) * static_cast<std::size_t>(perBlock))
            << name << ": fact length should need the last block";
    }
}

TEST_P(EffectFile, LastsAsLongAsItsPlaceInTheGameAllows) {
    const std::vector<std::int16_t> samples = decodeSamples(*wave_);
    // decodeSamples returns one channel, so the count divided by the rate is the duration for
    // stereo as well, and padding beyond the fact length does not count.
    const double seconds = static_cast<double>(samples.size()) / wave_->sampleRate;
    EXPECT_GE(seconds, GetParam().shortest) << GetParam().what << " sound is too short";
    EXPECT_LE(seconds, GetParam().longest) << GetParam().what << " sound is too long";
}

TEST_P(EffectFile, IsLoudWithoutClippingAndStartsAndEndsQuiet) {
    const std::vector<std::int16_t> samples = decodeSamples(*wave_);
    ASSERT_GT(samples.size(), 100u) << GetParam().what;
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
    // A silent file has peak 0 and a level of minus infinity, which passes the upper limit and
    // fails the lower. The limits are sample values of about 30900 and 8230.
    const double peakDb = 20 * std::log10(peak / 32768.0);
    EXPECT_LT(peakDb, -0.5) << GetParam().what << ": peak should stay under full scale";
    EXPECT_GT(peakDb, -12) << GetParam().what << ": peak should be clearly audible";
    // A ramp rather than a step: the first and last samples sit near silence.
    const int quiet = 32768 / 50;
    // The limit is 655, 2% of full scale.
    EXPECT_LT(std::abs(int{samples.front()}), quiet) << GetParam().what << " starts with a click";
    EXPECT_LT(std::abs(int{samples.back()}), quiet) << GetParam().what << " ends with a click";
}

// Test names may hold only letters, digits and underscores, so the number is used rather than a
// label such as "player hit".
INSTANTIATE_TEST_SUITE_P(Effects, EffectFile, ::testing::ValuesIn(kEffects), [](const auto& param) {
    return "file" + std::to_string(param.param.file);
});

// The mean is of squares, so the factor is 10 and not 20: a constant 16384 gives 10 * log10(0.25),
// about -6 dB. It needs at least one sample.
double rmsDb(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return 10 * std::log10(sum / static_cast<double>(samples.size()) / (32768.0 * 32768.0));
}

TEST(EffectSet, HasOneCompressedFileAndSimilarLoudness) {
    int compressed = 0;
    // No level can exceed 0 dB, so these starting values give way to the first ordinary level
    // measured.
    double quietest = 0;
    double loudest = -200;
    for (const EffectCase& effect : kEffects) {
        std::string error;
        const auto wave = parseWave(readBytes(dataPath(effect.file)), error);
        ASSERT_TRUE(wave) << effect.what << ": " << error;
        if (wave->formatTag == 0x11) ++compressed;
        const double level = rmsDb(decodeSamples(*wave));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    EXPECT_GE(compressed, 1) << "at least one effect should be IMA ADPCM";
    EXPECT_LT(loudest - quietest, 8) << "effects' loudness (RMS) should lie within 8 dB";
}

}  // namespace
}  // namespace audiotest
