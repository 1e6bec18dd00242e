// The tests' own reading of RIFF WAVE files, independent of the tool and of the kit: the chunks,
// the fmt fields, and the samples of PCM and IMA ADPCM data as 16-bit values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

struct WaveFile {
    std::uint32_t riffSize = 0;
    std::size_t fileSize = 0;
    int formatTag = 0;
    int channels = 0;
    int sampleRate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> fmtExtra;  // after the 16 common bytes, cbSize included
    std::optional<std::uint32_t> factSamples;
    std::vector<std::uint8_t> data;
};

std::vector<std::uint8_t> readBytes(const std::string& path);

// Nothing when the bytes are no RIFF WAVE or a chunk runs past the end; why in error.
std::optional<WaveFile> parseWave(const std::vector<std::uint8_t>& bytes, std::string& error);

// Mono IMA ADPCM blocks decoded as the standard decoder does.
std::vector<std::int16_t> decodeImaMono(const std::vector<std::uint8_t>& data, int blockAlign);

// The first channel's samples of 8/16-bit PCM or IMA ADPCM, cut to the fact length if given.
std::vector<std::int16_t> decodeSamples(const WaveFile& wave);

}  // namespace audiotest
