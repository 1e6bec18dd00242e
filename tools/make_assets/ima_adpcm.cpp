/*
 * Compresses 16-bit samples by running the decoder's arithmetic next to the encoder's.
 * encodeImaAdpcm cuts the input into blocks, writes a header with the first sample and the step
 * index, then packs two results of Channel::encode into each byte. One Channel serves the whole
 * sound: its prediction restarts at every header, while its step index carries on from block to
 * block.
 */
#include "tools/make_assets/ima_adpcm.h"

#include "kit/ima_adpcm_tables.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace assets {
namespace {

// The encoder tracks exactly what the decoder will reconstruct, so errors never accumulate.
struct Channel {
    int predicted = 0;
    int stepIndex = 0;

    // Bit 3 is the sign; bits 2, 1 and 0 stand for a step, a half and a quarter of it. With step
    // 16 and difference 21, delta goes 2, 18, 22 and the nibble is 5, so the prediction rises by
    // 22.
    std::uint8_t encode(int sample) {
        const int step = kit::kImaSteps[static_cast<std::size_t>(stepIndex)];
        int difference = sample - predicted;
        std::uint8_t nibble = 0;
        if (difference < 0) {
            nibble = 8;
            difference = -difference;
        }
        int delta = step >> 3;
        if (difference >= step) {
            nibble |= 4;
            difference -= step;
            delta += step;
        }
        if (difference >= step >> 1) {
            nibble |= 2;
            difference -= step >> 1;
            delta += step >> 1;
        }
        if (difference >= step >> 2) {
            nibble |= 1;
            delta += step >> 2;
        }
        predicted = std::clamp((nibble & 8) ? predicted - delta : predicted + delta, -32768, 32767);
        stepIndex = std::clamp(stepIndex + kit::kImaIndexShift[nibble & 7], 0, 88);
        return nibble;
    }
};

}  // namespace

int imaSamplesPerBlock(int blockAlign) {
    // A block of 256 bytes holds 252 * 2 + 1 = 505 samples.
    return (blockAlign - 4) * 2 + 1;
}

std::vector<std::uint8_t> encodeImaAdpcm(const std::vector<std::int16_t>& samples, int blockAlign) {
    const std::size_t perBlock = static_cast<std::size_t>(imaSamplesPerBlock(blockAlign));
    // Rounds up, so a partial block counts as one and empty input gives none.
    const std::size_t blocks = (samples.size() + perBlock - 1) / perBlock;
    std::vector<std::uint8_t> out;
    out.reserve(blocks * static_cast<std::size_t>(blockAlign));
    const auto sampleAt = [&](std::size_t i) -> int { return i < samples.size() ? samples[i] : 0; };
    Channel channel;
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::size_t first = block * perBlock;
        channel.predicted = sampleAt(first);
        const auto header =
            static_cast<std::uint16_t>(static_cast<std::int16_t>(channel.predicted));
        out.push_back(static_cast<std::uint8_t>(header & 0xff));
        out.push_back(static_cast<std::uint8_t>(header >> 8));
        out.push_back(static_cast<std::uint8_t>(channel.stepIndex));
        out.push_back(0);
        // Low nibble first: sample n in bits 0-3, sample n + 1 in bits 4-7.
        for (std::size_t i = first + 1; i < first + perBlock; i += 2) {
            const std::uint8_t low = channel.encode(sampleAt(i));
            const std::uint8_t high = channel.encode(sampleAt(i + 1));
            out.push_back(static_cast<std::uint8_t>(low | (high << 4)));
        }
    }
    return out;
}

}  // namespace assets
