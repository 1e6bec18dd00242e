/*
 * Loads a file, walks its RIFF chunks into a WaveFile and turns the sound data into 16-bit
 * samples. The bytes from readBytes go to parseWave, which gathers fields and leaves judging their
 * values to the tests. decodeSamples then picks a path by format tag and hands mono IMA ADPCM to
 * decodeImaMono, which can also be called on bare blocks without a file around them. Nothing is
 * kept between calls.
 */
#include "tests/assets_audio/wave_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iterator>

namespace audiotest {
namespace {

// The top byte is widened to unsigned first, since a byte of 0x80 or more shifted by 24 would not
// fit an int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
int le16(const std::uint8_t* p) {
    return p[0] | (p[1] << 8);
}

// A copy of its own, so that a slip in the shared table cannot hide from this check.
constexpr std::array<int, 89> kSteps = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
    25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
    88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
    307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
    1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
    3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
    12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by a nibble's low three bits: small changes shorten the next step, large ones lengthen
// it quickly.
constexpr std::array<int, 8> kIndexChange = {-1, -1, -1, -1, 2, 4, 6, 8};

}  // namespace

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<WaveFile> parseWave(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "no RIFF WAVE header";
        return std::nullopt;
    }
    WaveFile wave;
    wave.fileSize = bytes.size();
    wave.riffSize = le32(bytes.data() + 4);
    bool haveFmt = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        // Subtracting from the bytes left, which the loop condition keeps at 0 or more, avoids a
        // sum that a huge size could overflow.
        if (size > bytes.size() - at - 8) {
            error = "chunk " + std::string(chunk, chunk + 4) + " runs past the end";
            return std::nullopt;
        }
        const std::uint8_t* body = chunk + 8;
        // A fmt chunk under 16 bytes is passed over like an unknown one, so the fixed fields are
        // never read beyond its body.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            wave.formatTag = le16(body);
            wave.channels = le16(body + 2);
            wave.sampleRate = static_cast<int>(le32(body + 4));
            wave.byteRate = static_cast<int>(le32(body + 8));
            wave.blockAlign = le16(body + 12);
            wave.bitsPerSample = le16(body + 14);
            wave.fmtExtra.assign(body + 16, body + size);
            haveFmt = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && size >= 4) {
            wave.factSamples = le32(body);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) {
                error = "data before fmt";
                return std::nullopt;
            }
            wave.data.assign(body, body + size);
            haveData = true;
        }
        // Chunks are padded to an even length, and the size does not count the pad: a body of 5
        // bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFmt || !haveData) {
        error = "no fmt or no data chunk";
        return std::nullopt;
    }
    return wave;
}

std::vector<std::int16_t> decodeImaMono(const std::vector<std::uint8_t>& data, int blockAlign) {
    std::vector<std::int16_t> out;
    const auto block = static_cast<std::size_t>(blockAlign);
    // Each block decodes on its own from its header, and an incomplete one at the end is dropped.
    // blockAlign must be at least 4, the header's size.
    for (std::size_t start = 0; start + block <= data.size(); start += block) {
        const std::uint8_t* p = data.data() + start;
        int predicted = static_cast<std::int16_t>(le16(p));
        int index = std::clamp(int{p[2]}, 0, 88);
        out.push_back(static_cast<std::int16_t>(predicted));
        for (std::size_t i = 4; i < block; ++i) {
            // The low nibble holds the earlier sample, so swapping the two would reorder the
            // sound.
            for (int nibble : {p[i] & 0x0f, p[i] >> 4}) {
                const int step = kSteps[static_cast<std::size_t>(index)];
                // Adds up the step's eighth, whole, half and quarter as the bits ask. With step
                // 16, nibble 5 gives 2 + 16 + 4 = 22, and the index moves from 8 to 12, where the
                // step is 23.
                int delta = step >> 3;
                if (nibble & 4) delta += step;
                if (nibble & 2) delta += step >> 1;
                if (nibble & 1) delta += step >> 2;
                predicted = std::clamp(predicted + ((nibble & 8) ? -delta : delta), -32768, 32767);
                index =
                    std::clamp(index + kIndexChange[static_cast<std::size_t>(nibble & 7)], 0, 88);
                out.push_back(static_cast<std::int16_t>(predicted));
            }
        }
    }
    return out;
}

std::vector<std::int16_t> decodeSamples(const WaveFile& wave) {
    std::vector<std::int16_t> samples;
    // At least 1, so that the loops below always advance.
    const auto channels = static_cast<std::size_t>(std::max(wave.channels, 1));
    if (wave.formatTag == 0x11 && wave.channels == 1) {
        samples = decodeImaMono(wave.data, wave.blockAlign);
    } else if (wave.formatTag == 1 && wave.bitsPerSample == 16) {
        for (std::size_t i = 0; i + 1 < wave.data.size(); i += 2 * channels) {
            samples.push_back(static_cast<std::int16_t>(le16(wave.data.data() + i)));
        }
    } else if (wave.formatTag == 1 && wave.bitsPerSample == 8) {
        for (std::size_t i = 0; i < wave.data.size(); i += channels) {
            // 8-bit PCM is unsigned with silence at 128, so 0 becomes -32768 and 255 becomes
            // 32512.
            samples.push_back(static_cast<std::int16_t>((wave.data[i] - 128) * 256));
        }
    }
    // Cuts off the last block's padding, 3030 samples to 3000 for instance, and never lengthens. A
    // format without a branch above stays empty.
    if (wave.factSamples && *wave.factSamples < samples.size()) samples.resize(*wave.factSamples);
    return samples;
}

}  // namespace audiotest
