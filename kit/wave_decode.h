// RIFF WAVE files decoded to interleaved 16-bit PCM: plain PCM of 8 to 32 bits, float,
// A-law, mu-law, IMA ADPCM and MS ADPCM. Every size in the file is checked against the file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit {

struct DecodedWave {
    int rate = 0;                       // frames per second
    int channels = 0;                   // 1 to 8
    std::vector<std::int16_t> samples;  // interleaved, never empty
};

// Sounds longer than this are refused, so a header cannot make us allocate without bound.
inline constexpr int kMaxWaveSeconds = 600;

// The decoded sound, or nothing with the reason in `problem`.
std::optional<DecodedWave> decodeWave(std::span<const std::uint8_t> file, std::string& problem);

}  // namespace kit
