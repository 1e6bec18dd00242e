// IMA ADPCM (WAVE format 0x11), mono: 4 bits a sample in blocks that each start from a stored
// sample, so a decoder can begin at any block.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// Samples a block of blockAlign bytes holds: the header sample plus two per data byte.
int imaSamplesPerBlock(int blockAlign);

// Encodes mono 16-bit samples into whole blocks of blockAlign bytes (a multiple of 4, at least
// 8). The last block is padded with silence; the true length belongs in the fact chunk.
std::vector<std::uint8_t> encodeImaAdpcm(const std::vector<std::int16_t>& samples, int blockAlign);

}  // namespace assets
