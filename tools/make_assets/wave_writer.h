// RIFF WAVE files from mono samples in [-1, 1].
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

enum class WaveEncoding { Pcm8, Pcm16, ImaAdpcm };

// The whole file's bytes. Samples beyond [-1, 1] are clipped.
std::vector<std::uint8_t> makeWaveFile(const std::vector<float>& samples, int sampleRate,
                                       WaveEncoding encoding);

}  // namespace assets
