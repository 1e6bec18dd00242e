// Every WAVE encoding we take, decoded from small hand-made files with known samples.
#include "kit/wave_decode.h"

#include <gtest/gtest.h>

#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Extensible fmt extension: valid bits, channel mask, sub-format GUID of `tag`.
Bytes extensible(int validBits, int tag) {
    return concat(
        {le16(validBits),
         le32(0),
         le16(tag),
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}});
}

struct DecodeCase {
    const char* name;
    WaveHeader header;
    Bytes data;
    std::vector<std::int16_t> expected;  // interleaved
};

std::ostream& operator<<(std::ostream& out, const DecodeCase& c) {
    return out << c.name;
}

class WaveDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(WaveDecoding, GivesTheKnownSamples) {
    const DecodeCase& c = GetParam();
    std::string problem;
    const auto wave = kit::decodeWave(waveFile(c.header, c.data), problem);
    ASSERT_TRUE(wave.has_value()) << c.name << ": decodeWave failed: " << problem;
    EXPECT_EQ(wave->channels, c.header.channels) << c.name << ": channels";
    EXPECT_EQ(wave->rate, static_cast<int>(c.header.rate)) << c.name << ": rate";
    EXPECT_EQ(wave->samples, c.expected) << c.name << ": samples";
}

// IMA ADPCM, worked by hand: predictor 0, step index 0; nibbles 7, 7 give +11 (step 7) and
// +30 (step 16); a sign-only nibble 8 then gives -4 (step 34) and 0 gives +3 (step 31).
// Mono takes the low nibble of each byte first.
const Bytes kImaMonoBlock = {0x00, 0x00, 0x00, 0x00, 0x77, 0x08};
// Stereo alternates 4-byte words: left 7,7,0,0,0,0,0,0, right all 0 from 1000.
const Bytes kImaStereoBlock = {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00,
                               0x77, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// MS ADPCM, stereo block: predictors 0 and 1, deltas 16 and 32, first samples 100 and 200,
// second samples (played first) 50 and 100; one byte: left nibble 1, right nibble 2.
// Left: 100 + 1 * 16; right: (200 * 512 - 100 * 256) / 256 + 2 * 32.
const Bytes kMsStereoBlock = {0, 1, 16, 0, 32, 0, 100, 0, 200, 0, 50, 0, 100, 0, 0x12};
// A file's own two-entry coefficient table: 3 samples per block.
const Bytes kMsTwoCoefficients =
    concat({le16(3), le16(2), le16(256), le16(0), le16(512), le16(-256)});

const DecodeCase kDecodeCases[] = {
    {"pcm8", {1, 1, 8000, 1, 8}, {0x80, 0xFF, 0x00}, {0, 32512, -32768}},
    {"pcm16 stereo", {1, 2, 22050, 4, 16}, {0x34, 0x12, 0xCC, 0xED}, {0x1234, -0x1234}},
    {"pcm24", {1, 1, 48000, 3, 24}, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}, {0x1234, -1}},
    {"pcm32", {1, 1, 48000, 4, 32}, {0x00, 0x00, 0x34, 0x12}, {0x1234}},
    {"float32",
     {3, 1, 44100, 4, 32},
     concat({le32(0x3F000000), le32(0xBF800000), le32(0x40000000)}),  // 0.5, -1, 2 (clipped)
     {16384, -32767, 32767}},
    {"float64", {3, 1, 44100, 8, 64}, {0, 0, 0, 0, 0, 0, 0xD0, 0x3F}, {8192}},  // 0.25
    {"extensible pcm24 in 32",
     {0xFFFE, 1, 44100, 4, 32, extensible(24, 1)},
     {0x00, 0x00, 0x34, 0x12},
     {0x1234}},
    {"mu-law", {7, 1, 8000, 1, 8}, {0xFF, 0x80, 0x00}, {0, 32124, -32124}},
    {"A-law", {6, 1, 8000, 1, 8}, {0xD5, 0x55, 0xAA, 0x2A}, {8, -8, 32256, -32256}},
    {"IMA ADPCM mono", {0x11, 1, 22050, 6, 4, le16(5)}, kImaMonoBlock, {0, 11, 41, 37, 40}},
    {"IMA ADPCM stereo",
     {0x11, 2, 22050, 16, 4, le16(9)},
     kImaStereoBlock,
     {0, 1000, 11, 1000, 41, 1000, 45, 1000, 48, 1000, 51, 1000, 54, 1000, 56, 1000, 58, 1000}},
    {"MS ADPCM stereo",
     {2, 2, 22050, 15, 4, kMsTwoCoefficients},
     kMsStereoBlock,
     {50, 100, 100, 200, 116, 364}},
};

INSTANTIATE_TEST_SUITE_P(Formats, WaveDecoding, ::testing::ValuesIn(kDecodeCases));

TEST(WaveDecodingChunks, SkipsOddSizedChunksAndHonoursTheFactLengthOfAdpcm) {
    // A LIST chunk of odd size (with its pad byte) before fmt, a fact chunk saying 3 frames
    // of the 5 that the IMA block holds.
    const WaveHeader header{0x11, 1, 22050, 6, 4, le16(5)};
    const Bytes file = riffWave(concat({chunk("LIST", {1, 2, 3}), fmtChunk(header),
                                        chunk("fact", le32(3)), chunk("data", kImaMonoBlock)}));
    std::string problem;
    const auto wave = kit::decodeWave(file, problem);
    ASSERT_TRUE(wave.has_value()) << "decodeWave(LIST, fmt, fact, data): " << problem;
    EXPECT_EQ(wave->samples, (std::vector<std::int16_t>{0, 11, 41})) << "fact trims the block";
}

TEST(WaveDecodingChunks, DecodesTheShortLastBlockOfAdpcm) {
    // Two IMA blocks of 6 bytes, the second cut to its header and one byte: 5 + 3 frames.
    const WaveHeader header{0x11, 1, 22050, 6, 4, le16(5)};
    Bytes data = kImaMonoBlock;
    data.insert(data.end(), {0x10, 0x00, 0x00, 0x00, 0x00});
    std::string problem;
    const auto wave = kit::decodeWave(waveFile(header, data), problem);
    ASSERT_TRUE(wave.has_value()) << "decodeWave(a block and a short one): " << problem;
    EXPECT_EQ(wave->samples, (std::vector<std::int16_t>{0, 11, 41, 37, 40, 16, 16, 16}))
        << "the short block starts from its own header (predictor 16)";
}

}  // namespace
}  // namespace soundtest
