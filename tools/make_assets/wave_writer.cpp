/*
 * Encodes samples as 8-bit, 16-bit or IMA ADPCM data and wraps them in a mono RIFF WAVE file. The
 * sample data is built first because the header, written ahead of it, must state its size.
 * ByteWriter then lays down the chunks in file order. The sizes are worked out by hand, so a field
 * added to a chunk must also be added to the size constants.
 */
#include "tools/make_assets/wave_writer.h"

#include <algorithm>
#include <cmath>

#include "tools/make_assets/ima_adpcm.h"

namespace assets {
namespace {

class ByteWriter {
   public:
    // The array type takes exactly four characters plus the terminator, which is not written. A
    // tag literal of another length does not compile.
    void tag(const char (&text)[5]) { bytes_.insert(bytes_.end(), text, text + 4); }
    void u16(unsigned value) {
        bytes_.push_back(static_cast<std::uint8_t>(value & 0xff));
        bytes_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    }
    // The low half goes first, as RIFF is little-endian: 0x12345678 is stored as 78 56 34 12.
    void u32(std::uint32_t value) {
        u16(value & 0xffff);
        u16(value >> 16);
    }
    void append(const std::vector<std::uint8_t>& data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

   private:
    std::vector<std::uint8_t> bytes_;
};

// Clamping comes before the conversion so that loud samples flatten instead of wrapping round.
// Full scale is 32767 both ways, so -32768 is not produced.
std::int16_t toInt16(float sample) {
    return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// IMA blocks sized as the usual encoders size them for the rate: about 23 ms each.
int imaBlockAlign(int sampleRate) {
    return sampleRate >= 44100 ? 1024 : 512;
}

}  // namespace

std::vector<std::uint8_t> makeWaveFile(const std::vector<float>& samples, int sampleRate,
                                       WaveEncoding encoding) {
    std::vector<std::uint8_t> data;
    unsigned formatTag = 1;
    unsigned bitsPerSample = 16;
    unsigned blockAlign = 2;
    switch (encoding) {
        case WaveEncoding::Pcm8:
            bitsPerSample = 8;
            blockAlign = 1;
            // The factor 127 maps -1, 0 and 1 to 1, 128 and 255, which all fit in a byte.
            for (float sample : samples) {
                // 8-bit WAVE is unsigned, centred on 128.
                data.push_back(static_cast<std::uint8_t>(
                    std::lround(std::clamp(sample, -1.0f, 1.0f) * 127.0f) + 128));
            }
            break;
        case WaveEncoding::Pcm16:
            for (float sample : samples) {
                const auto value = static_cast<std::uint16_t>(toInt16(sample));
                data.push_back(static_cast<std::uint8_t>(value & 0xff));
                data.push_back(static_cast<std::uint8_t>(value >> 8));
            }
            break;
        case WaveEncoding::ImaAdpcm: {
            formatTag = 0x11;
            bitsPerSample = 4;
            blockAlign = static_cast<unsigned>(imaBlockAlign(sampleRate));
            std::vector<std::int16_t> pcm;
            pcm.reserve(samples.size());
            for (float sample : samples) pcm.push_back(toInt16(sample));
            data = encodeImaAdpcm(pcm, static_cast<int>(blockAlign));
            break;
        }
    }
    const bool compressed = encoding == WaveEncoding::ImaAdpcm;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    // The compressed format chunk adds two 16-bit fields to the usual 16 bytes. The fact chunk
    // takes 12: tag, length and a 32-bit sample count.
    const std::uint32_t fmtSize = compressed ? 20 : 16;
    const std::uint32_t factSize = compressed ? 12 : 0;
    const auto dataSize = static_cast<std::uint32_t>(data.size());
    ByteWriter out;
    out.tag("RIFF");
    const std::uint32_t padding = dataSize % 2;  // chunks are word-aligned; the pad is not data
    // The RIFF size leaves out its own tag and size field. For 100 bytes of PCM data it is 4 + 24
    // + 0 + 108 = 136, in a file of 144 bytes.
    out.u32(4 + (8 + fmtSize) + factSize + (8 + dataSize + padding));
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(fmtSize);
    out.u16(formatTag);
    out.u16(1);  // mono
    out.u32(rate);
    if (compressed) {
        const auto perBlock =
            static_cast<std::uint32_t>(imaSamplesPerBlock(static_cast<int>(blockAlign)));
        out.u32(rate * blockAlign / perBlock);  // average bytes a second
        out.u16(blockAlign);
        out.u16(bitsPerSample);
        out.u16(2);  // cbSize: the extra field that follows
        out.u16(perBlock);
        out.tag("fact");
        out.u32(4);
        // This is the true sample count, which tells a player where the sound ends if the last
        // block is not full.
        out.u32(static_cast<std::uint32_t>(samples.size()));
    } else {
        out.u32(rate * blockAlign);
        out.u16(blockAlign);
        out.u16(bitsPerSample);
    }
    out.tag("data");
    out.u32(dataSize);
    out.append(data);
    // The pad byte counts in the RIFF size but not in the data size written above. An odd number
    // of 8-bit samples needs it.
    if (padding != 0) out.append({0});
    // bytes() returns a reference, so without the move the whole buffer would be copied.
    return std::move(out.bytes());
}

}  // namespace assets
