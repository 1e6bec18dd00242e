// Sound recipes: faults in a recipe stop the build with the line that holds them, a recipe
// synthesises to what it says, and the IMA ADPCM encoder gives back what a standard decoder reads.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/assets_audio/wave_reader.h"
#include "tools/make_assets/ima_adpcm.h"
#include "tools/make_assets/sound_recipe.h"
#include "tools/make_assets/sound_synth.h"

namespace audiotest {
namespace {

// The volume rises from 0 within 10 ms, holds 1 until 0.45 s and falls to 0 at 0.5 s, so the peak,
// the pitch and both silent ends can be checked on one sound.
constexpr const char* kTone =
    "format pcm16\nrate 44100\nduration 0.5\npeak -6\n"
    "layer\nwave sine\npitch 1000\nvolume 0:0 0.01:1 0.45:1 0.5:0\n";

struct BadRecipe {
    const char* what;
    const char* text;
    const char* line;  // the error should name this line
};

constexpr BadRecipe kBadRecipes[] = {
    {"unknown setting", "duration 0.2\nlayer\nwave sine\npitch 440\nloudness 3\n", "line 5"},
    {"unknown wave", "duration 0.2\nlayer\nwave pulse\n", "line 3"},
    {"layer setting before a layer", "duration 0.2\nwave sine\n", "line 2"},
    {"times that do not rise",
     "duration 0.2\nlayer\nwave sine\npitch 440\nvolume 0:0 0.1:1 0.1:0\n", "line 5"},
    {"volume starting above 0", "duration 0.2\nlayer\nwave sine\npitch 440\nvolume 0:1 0.1:0\n",
     "line 5"},
    {"volume not ending at 0", "duration 0.2\nlayer\nwave sine\npitch 440\nvolume 0:0 0.1:1\n",
     "line 5"},
    {"tone without a pitch", "duration 0.2\nlayer\nwave square\nvolume 0:0 0.1:1 0.2:0\n",
     "line 4"},
    {"odd sample rate", "rate 48000\n", "line 1"},
    {"no number", "duration soon\n", "line 1"},
    {"duty out of range", "duration 0.2\nlayer\nwave square\nduty 0.99\n", "line 4"},
    {"no duration", "layer\nwave sine\npitch 440\nvolume 0:0 0.1:1 0.2:0\n", "line 4"},
    {"no layer", "duration 0.2\n", "line 1"},
    {"layer starting after the end",
     "duration 0.2\nlayer\nwave sine\npitch 440\nstart 0.3\nvolume 0:0 0.1:1 0.2:0\n", "line 6"},
};

TEST(SoundRecipe, FaultsAreRefusedWithTheirLine) {
    for (const BadRecipe& bad : kBadRecipes) {
        assets::SoundRecipe recipe;
        std::string error;
        EXPECT_FALSE(assets::parseSoundRecipe(bad.text, recipe, error))
            << bad.what << " should be refused";
        // A refusal that leaves the error empty fails here too, since the search then finds
        // nothing.
        EXPECT_NE(error.find(bad.line), std::string::npos)
            << bad.what << ": error '" << error << "' should name " << bad.line;
    }
}

TEST(SoundRecipe, SynthesisesItsPitchLengthAndPeak) {
    assets::SoundRecipe recipe;
    std::string error;
    ASSERT_TRUE(assets::parseSoundRecipe(kTone, recipe, error)) << error;
    const std::vector<float> samples = assets::synthesiseSound(recipe);
    // This has to be fatal, because front() and back() below need a sample to exist.
    ASSERT_EQ(samples.size(), 22050u) << "0.5 s at 44100 Hz";
    float peak = 0;
    int rises = 0;  // upward zero crossings: one a cycle
    for (std::size_t i = 1; i < samples.size(); ++i) {
        peak = std::max(peak, std::abs(samples[i]));
        // With a strict test on one side only, a sample of exactly 0 counts once. The rise out of
        // the opening 0 is not counted, which the tolerance of 2 allows for.
        if (samples[i - 1] < 0 && samples[i] >= 0) ++rises;
    }
    EXPECT_NEAR(20 * std::log10(peak), -6.0, 0.01) << "peak -6 dBFS";
    EXPECT_NEAR(rises, 500, 2) << "a 1000 Hz sine for 0.5 s";
    EXPECT_EQ(samples.front(), 0.0f) << "starts from silence";
    EXPECT_NEAR(samples.back(), 0.0f, 1e-3) << "ends in silence";
}

TEST(SoundRecipe, PitchGlidesEvenlyInOctavesAndVolumeInALine) {
    // The flag selects the interpolation: by ratio the midpoint is 440 * sqrt(1760 / 440) = 880,
    // in a line it is (440 + 1760) / 2 = 1100.
    assets::Envelope envelope{{{0, 440}, {1, 1760}}};
    EXPECT_NEAR(envelope.at(0.5, true), 880, 1e-9) << "halfway through two octaves is one octave";
    EXPECT_NEAR(envelope.at(0.5, false), 1100, 1e-9) << "halfway in a line";
    EXPECT_EQ(envelope.at(-1, true), 440) << "before the first point holds its value";
    EXPECT_EQ(envelope.at(2, true), 1760) << "after the last point holds its value";
}

TEST(ImaAdpcm, EncodesSoThatTheStandardDecoderGetsTheSignalBack) {
    constexpr int kBlockAlign = 256;
    std::vector<std::int16_t> tone;
    for (int i = 0; i < 3000; ++i) {
        // An amplitude of 16000 is about half of full scale, so a decoder that overshoots a little
        // is not clamped.
        tone.push_back(static_cast<std::int16_t>(
            std::lround(16000 * std::sin(2 * std::numbers::pi * 440 * i / 22050.0))));
    }
    const std::vector<std::uint8_t> encoded = assets::encodeImaAdpcm(tone, kBlockAlign);
    const int perBlock = assets::imaSamplesPerBlock(kBlockAlign);
    // A 4-byte header leaves 252 bytes of two samples each, and the header holds one more: 252 * 2
    // + 1 = 505.
    ASSERT_EQ(perBlock, 505) << "samples in a 256-byte mono block";
    // Rounds up: 3000 samples need (3000 + 504) / 505 = 6 blocks, which hold 3030, so the last 30
    // are padding and the decoded signal may be longer than the tone.
    const std::size_t blocks = (tone.size() + 504) / 505;
    ASSERT_EQ(encoded.size(), blocks * kBlockAlign) << "whole blocks, the last padded";
    const std::vector<std::int16_t> decoded = decodeImaMono(encoded, kBlockAlign);
    ASSERT_GE(decoded.size(), tone.size()) << "decoded length";
    double signal = 0;
    double noise = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
        const double wanted = tone[i];
        const double error = decoded[i] - wanted;
        signal += wanted * wanted;
        noise += error * error;
    }
    // 25 dB means that the error has less than about 1/316 of the signal's power.
    EXPECT_GT(10 * std::log10(signal / noise), 25) << "signal to noise after the round trip";
    // A block's header stores its first sample in full 16 bits, so that one must match exactly
    // while the others carry the coding error. It also shows that no error drifts from one block
    // into the next.
    for (std::size_t block = 0; block < blocks; ++block) {
        EXPECT_EQ(decoded[block * 505], tone[block * 505])
            << "block " << block << " starts exactly";
    }
}

}  // namespace
}  // namespace audiotest
