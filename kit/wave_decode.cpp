/*
 * Turns the bytes of a RIFF WAVE file into interleaved 16-bit samples. decodeWave first has
 * findChunks walk the chunks, which parses the format and stops at the data, and then hands both
 * to decodeFrames or decodeAdpcm, chosen by the format tag. The chunk bodies are views into the
 * caller's bytes, not copies. A step that fails writes its reason to the shared problem string and
 * returns false, which decodeWave turns into an empty result.
 */
#include "kit/wave_decode.h"

#include "kit/ima_adpcm_tables.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace kit {
namespace {

constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kMsAdpcm = 0x0002;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kImaAdpcm = 0x0011;
constexpr std::uint16_t kExtensible = 0xFFFE;

// parseFormat enforces these. The rate limit makes the later cast to int lossless, and
// kMaxChannels is also the size of the state arrays in both ADPCM block decoders, which index them
// by channel without a further check.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxChannels = 8;

using Bytes = std::span<const std::uint8_t>;

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::int16_t les16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(le16(p));
}
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
bool isId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

std::int16_t clamp16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767));
}

// After parseFormat succeeds, channels is 1 to 8, blockAlign is not zero and the rate is within
// limits. bits is still unchecked; each decoder tests it.
struct WaveFormat {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
    Bytes extension;  // the bytes that cbSize announces, bounded by the chunk
};

// When findChunks returns true, format and data are both set. factFrames is set only if a fact
// chunk stands before the data, because the walk ends there.
struct WaveChunks {
    std::optional<WaveFormat> format;
    std::optional<Bytes> data;
    std::optional<std::uint32_t> factFrames;
};

bool parseFormat(Bytes body, WaveFormat& format, std::string& problem) {
    if (body.size() < 16) {
        problem = "fmt chunk shorter than 16 bytes";
        return false;
    }
    format.tag = le16(&body[0]);
    format.channels = le16(&body[2]);
    const std::uint32_t rate = le32(&body[4]);
    format.blockAlign = le16(&body[12]);
    format.bits = le16(&body[14]);
    // A 16-byte chunk has no size field and leaves the extension empty. An announced size beyond
    // the chunk is cut: 50 in a 40-byte chunk gives 22.
    if (body.size() >= 18) {
        const std::size_t announced = le16(&body[16]);
        format.extension = body.subspan(18, std::min(announced, body.size() - 18));
    }
    if (format.tag == kExtensible) {
        // The sub-format GUID's first two bytes are the plain format tag.
        static constexpr std::array<std::uint8_t, 14> kGuidTail = {
            0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // The GUID fills bytes 6 to 21 of the extension, hence the minimum of 22. The size test
        // must come first, since the comparison reads 14 bytes from byte 8.
        if (format.extension.size() < 22 ||
            !std::equal(kGuidTail.begin(), kGuidTail.end(), &format.extension[8])) {
            problem = "extensible fmt chunk without a known sub-format";
            return false;
        }
        format.tag = le16(&format.extension[6]);
    }
    if (format.channels == 0) {
        problem = "zero channels";
        return false;
    }
    if (format.channels > kMaxChannels) {
        problem = "more than 8 channels";
        return false;
    }
    if (rate < kMinRate || rate > kMaxRate) {
        problem = "sample rate " + std::to_string(rate) + " Hz out of range";
        return false;
    }
    format.rate = static_cast<int>(rate);
    if (format.blockAlign == 0) {
        problem = "block align 0";
        return false;
    }
    return true;
}

bool findChunks(Bytes file, WaveChunks& chunks, std::string& problem) {
    if (file.empty()) {
        problem = "empty file";
        return false;
    }
    if (file.size() < 12 || !isId(&file[0], "RIFF") || !isId(&file[8], "WAVE")) {
        problem = "no RIFF WAVE header";
        return false;
    }
    const std::uint32_t riffSize = le32(&file[4]);
    // The RIFF size leaves out the first 8 bytes but counts the WAVE id, hence at least 4. A
    // 100-byte file may announce up to 92.
    if (riffSize < 4 || riffSize > file.size() - 8) {
        problem = "RIFF size does not match the file (truncated?)";
        return false;
    }
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize);
    std::size_t pos = 12;
    while (pos + 8 <= end) {
        const std::uint8_t* header = &file[pos];
        const std::size_t length = le32(header + 4);
        const std::size_t bodyStart = pos + 8;
        // The loop condition keeps bodyStart at or before end, so this subtraction cannot wrap.
        if (length > end - bodyStart) {
            problem = "chunk '" + std::string(reinterpret_cast<const char*>(header), 4) +
                      "' runs past the end of the file";
            return false;
        }
        const Bytes body = file.subspan(bodyStart, length);
        if (isId(header, "fmt ")) {
            if (chunks.format) {
                problem = "two fmt chunks";
                return false;
            }
            WaveFormat format;
            if (!parseFormat(body, format, problem)) return false;
            chunks.format = format;
        } else if (isId(header, "fact") && length >= 4) {
            chunks.factFrames = le32(body.data());
        } else if (isId(header, "data")) {
            if (!chunks.format) {
                problem = "data chunk before the fmt chunk";
                return false;
            }
            chunks.data = body;
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves pos on by 6. The pad may
        // carry pos past end, which just ends the loop.
        pos = bodyStart + length + (length & 1);
    }
    problem = chunks.format ? "no data chunk" : "no fmt chunk";
    return false;
}

// ---- Sample decoders -----------------------------------------------------------------------

std::int16_t pcmSample(const std::uint8_t* p, int bytes) {
    // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512. Wider ones
    // are signed, and their lower bytes are dropped without rounding.
    switch (bytes) {
        case 1:
            return static_cast<std::int16_t>((p[0] - 128) * 256);
        case 2:
            return les16(p);
        case 3:
            return les16(p + 1);  // the top 16 of 24 bits
        default:
            return les16(p + 2);
    }
}

std::int16_t floatSample(double value) {
    // NaN would pass through the clamp and has no defined rounding, so it becomes silence first.
    // 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384.
    if (std::isnan(value)) return 0;
    return clamp16(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
}

std::int16_t floatSample(const std::uint8_t* p, int bytes) {
    if (bytes == 4) return floatSample(static_cast<double>(std::bit_cast<float>(le32(p))));
    const std::uint64_t bits =
        static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
    return floatSample(std::bit_cast<double>(bits));
}

std::int16_t muLawSample(std::uint8_t code) {
    // The code is stored inverted: a sign bit, three exponent bits and four mantissa bits. The
    // bias 0x84 is added before the shift and taken off after it. Code 0x00 inverts to 0xFF: (120
    // + 132) << 7 is 32256, and 132 - 32256 gives -32124.
    const int u = ~code & 0xFF;
    const int magnitude = (((u & 0x0F) << 3) + 0x84) << ((u >> 4) & 7);
    return static_cast<std::int16_t>((u & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

std::int16_t aLawSample(std::uint8_t code) {
    // Here a set top bit means positive. Code 0x2A becomes 0x7F, exponent 7 and mantissa 15: (240
    // + 264) << 6 gives 32256, returned as -32256.
    const int a = code ^ 0x55;
    const int exponent = (a >> 4) & 7;
    const int mantissa = a & 0x0F;
    const int magnitude =
        exponent == 0 ? (mantissa << 4) + 8 : ((mantissa << 4) + 0x108) << (exponent - 1);
    return static_cast<std::int16_t>((a & 0x80) ? magnitude : -magnitude);
}

// Formats with one fixed-size sample per channel and frame.
bool decodeFrames(const WaveFormat& format, Bytes data, std::vector<std::int16_t>& out,
                  std::string& problem) {
    int bytes = format.bits / 8;
    bool valid = false;
    switch (format.tag) {
        case kPcm:
            valid = format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32;
            break;
        case kFloat:
            valid = format.bits == 32 || format.bits == 64;
            break;
        default:
            valid = format.bits == 8;
            break;  // A-law and mu-law
    }
    if (!valid) {
        problem = std::to_string(format.bits) + " bits per sample not supported for this format";
        return false;
    }
    if (format.blockAlign != bytes * format.channels) {
        problem = "block align does not match channels and bits";
        return false;
    }
    // A cut-off last frame is dropped: 10 bytes of 16-bit stereo give 2 frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(format.blockAlign);
    out.resize(frames * static_cast<std::size_t>(format.channels));
    const std::uint8_t* p = data.data();
    for (std::int16_t& sample : out) {
        switch (format.tag) {
            case kPcm:
                sample = pcmSample(p, bytes);
                break;
            case kFloat:
                sample = floatSample(p, bytes);
                break;
            case kALaw:
                sample = aLawSample(*p);
                break;
            default:
                sample = muLawSample(*p);
                break;
        }
        p += bytes;
    }
    return true;
}

// ---- ADPCM ---------------------------------------------------------------------------------

struct ImaChannel {
    // The index must stay within 0 to 88 to look up kImaSteps; decodeImaBlock and next both clamp
    // it.
    int predictor = 0;
    int index = 0;

    std::int16_t next(int nibble) {
        const int step = kImaSteps[static_cast<std::size_t>(index)];
        // Each set bit adds its share of the step to a base of an eighth, and bit 3 is the sign.
        // With a step of 16, nibble 5 gives 2 + 4 + 16 = 22 and nibble 13 gives -22.
        int difference = step >> 3;
        if (nibble & 1) difference += step >> 2;
        if (nibble & 2) difference += step >> 1;
        if (nibble & 4) difference += step;
        if (nibble & 8) difference = -difference;
        predictor = clamp16(predictor + difference);
        index = std::clamp(index + kImaIndexShift[static_cast<std::size_t>(nibble & 7)], 0, 88);
        return static_cast<std::int16_t>(predictor);
    }
};

// Frames that one (possibly short, final) block holds.
std::size_t imaBlockFrames(std::size_t blockBytes, int channels) {
    const std::size_t header = 4 * static_cast<std::size_t>(channels);
    if (blockBytes < header) return 0;
    const std::size_t body = blockBytes - header;
    // The first frame comes from the header itself, then each byte holds two: a 256-byte mono
    // block gives 1 + 252 * 2 = 505. With more channels only whole groups of one 4-byte word per
    // channel count, 8 frames each.
    if (channels == 1) return 1 + body * 2;
    return 1 + body / (4 * static_cast<std::size_t>(channels)) * 8;
}

void decodeImaBlock(Bytes block, int channels, std::size_t frames, std::int16_t* out) {
    const auto ch = static_cast<std::size_t>(channels);
    std::array<ImaChannel, kMaxChannels> state;
    for (std::size_t c = 0; c < ch; ++c) {
        state[c].predictor = les16(&block[4 * c]);
        state[c].index = std::min<int>(block[4 * c + 2], 88);
        out[c] = static_cast<std::int16_t>(state[c].predictor);
    }
    const std::uint8_t* body = block.data() + 4 * ch;
    for (std::size_t f = 1; f < frames; ++f) {
        const std::size_t n = f - 1;  // nibble index within the channel
        for (std::size_t c = 0; c < ch; ++c) {
            // Mono packs nibbles in order; more channels take turns with 4-byte words.
            const std::size_t byte = ch == 1 ? n / 2 : (n / 8 * ch + c) * 4 + (n % 8) / 2;
            // The low nibble comes first. In stereo, channel 1 at n = 9 reads the high half of
            // byte (1 * 2 + 1) * 4 + 0 = 12.
            const int nibble = (n & 1) ? body[byte] >> 4 : body[byte] & 0x0F;
            out[f * ch + c] = state[c].next(nibble);
        }
    }
}

// Factors in 256ths, looked up by the unsigned code: codes 0 to 3 shrink the step (230), and code
// 8, which means -8, triples it (768).
constexpr std::array<int, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                               768, 614, 512, 409, 307, 230, 230, 230};
// Pairs of weights in 256ths for the last sample and the one before it, used when the fmt
// extension brings no table.
constexpr std::array<std::int16_t, 14> kMsStandardCoefficients = {
    256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};

std::size_t msBlockFrames(std::size_t blockBytes, int channels) {
    const std::size_t header = 7 * static_cast<std::size_t>(channels);
    if (blockBytes < header) return 0;
    return 2 + (blockBytes - header) * 2 / static_cast<std::size_t>(channels);
}

bool decodeMsBlock(Bytes block, int channels, std::span<const std::int16_t> coefficients,
                   std::size_t frames, std::int16_t* out, std::string& problem) {
    const auto ch = static_cast<std::size_t>(channels);
    struct Channel {
        // 64-bit, as two products of 16-bit extremes can sum to 2 to the 31st, one more than a
        // 32-bit int holds.
        long long first = 0, second = 0, delta = 0, sample1 = 0, sample2 = 0;
    };
    std::array<Channel, kMaxChannels> state;
    for (std::size_t c = 0; c < ch; ++c) {
        const std::size_t predictor = block[c];
        if (predictor * 2 + 1 >= coefficients.size()) {
            problem = "MS ADPCM predictor out of range";
            return false;
        }
        state[c].first = coefficients[predictor * 2];
        state[c].second = coefficients[predictor * 2 + 1];
        // The header groups values by kind, then by channel. In stereo the predictors are at 0 and
        // 1, the deltas at 2 and 4, sample1 at 6 and 8, and sample2 at 10 and 12.
        state[c].delta = les16(&block[ch + 2 * c]);
        state[c].sample1 = les16(&block[3 * ch + 2 * c]);
        state[c].sample2 = les16(&block[5 * ch + 2 * c]);
        // sample2 is the older one and so goes out first. A block limited to one frame has no room
        // for sample1.
        out[c] = static_cast<std::int16_t>(state[c].sample2);
        if (frames > 1) out[ch + c] = static_cast<std::int16_t>(state[c].sample1);
    }
    const std::uint8_t* body = block.data() + 7 * ch;
    // Written as a sum so that a single frame skips the loop; a subtraction would wrap.
    for (std::size_t n = 0; n + 2 * ch < frames * ch; ++n) {
        const std::size_t c = n % ch;
        Channel& s = state[c];
        // The high nibble comes first, the reverse of the IMA order.
        const int code = (n & 1) ? body[n / 2] & 0x0F : body[n / 2] >> 4;
        const int signedCode = code >= 8 ? code - 16 : code;
        const long long predicted = (s.sample1 * s.first + s.sample2 * s.second) / 256;
        const std::int16_t sample = clamp16(predicted + signedCode * s.delta);
        // A hostile file could grow the step without bound; keep it within 16 bits.
        s.delta = std::clamp<long long>(
            kMsAdaptation[static_cast<std::size_t>(code)] * s.delta / 256, 16, 32767);
        // The clamped sample enters the history, so later predictions follow what was put out.
        s.sample2 = s.sample1;
        s.sample1 = sample;
        out[2 * ch + n] = sample;
    }
    return true;
}

bool decodeAdpcm(const WaveFormat& format, Bytes data, std::optional<std::uint32_t> factFrames,
                 std::vector<std::int16_t>& out, std::string& problem) {
    const bool ima = format.tag == kImaAdpcm;
    const auto ch = static_cast<std::size_t>(format.channels);
    const auto align = static_cast<std::size_t>(format.blockAlign);
    if (format.bits != 4) {
        problem = "ADPCM with " + std::to_string(format.bits) + " bits per sample";
        return false;
    }
    const std::size_t header = (ima ? 4 : 7) * ch;
    // For IMA with several channels the body must be whole word groups: stereo with 512 bytes fits
    // (504 is a multiple of 8), 510 does not.
    if (align <= header || (ima && ch > 1 && (align - header) % (4 * ch) != 0)) {
        problem = "block align does not fit the ADPCM block header";
        return false;
    }
    std::vector<std::int16_t> coefficients(kMsStandardCoefficients.begin(),
                                           kMsStandardCoefficients.end());
    std::size_t framesPerBlock =
        ima ? imaBlockFrames(align, format.channels) : msBlockFrames(align, format.channels);
    if (format.extension.size() >= 2) {
        const std::size_t announced = le16(&format.extension[0]);
        // More frames than the block holds would make the decoders read past it. Fewer are
        // accepted and leave the block's tail unused; 0 means a full block.
        if (announced > framesPerBlock) {
            problem = "more samples per block than the block holds";
            return false;
        }
        if (announced != 0) framesPerBlock = announced;
    }
    if (!ima && format.extension.size() >= 4) {
        const std::size_t count = le16(&format.extension[2]);
        if (count == 0 || format.extension.size() < 4 + count * 4) {
            problem = "MS ADPCM coefficient table missing or cut short";
            return false;
        }
        coefficients.resize(count * 2);
        for (std::size_t i = 0; i < count * 2; ++i)
            coefficients[i] = les16(&format.extension[4 + 2 * i]);
    }

    const std::size_t fullBlocks = data.size() / align;
    const std::size_t rest = data.size() % align;
    const std::size_t restFrames =
        std::min(framesPerBlock, ima ? imaBlockFrames(rest, format.channels)
                                     : msBlockFrames(rest, format.channels));
    // Mono IMA with 256-byte blocks and 600 data bytes: 2 * 505 from full blocks plus 1 + 84 * 2 =
    // 169 from the last 88 bytes make 1179 frames.
    std::size_t total = fullBlocks * framesPerBlock + restFrames;
    // The fact chunk can shorten the sound, dropping padding in the last block, but not lengthen
    // it.
    if (factFrames && *factFrames < total) total = *factFrames;
    if (total > static_cast<std::size_t>(kMaxWaveSeconds) * static_cast<std::size_t>(format.rate)) {
        problem = "longer than " + std::to_string(kMaxWaveSeconds) + " s";
        return false;
    }
    out.assign(total * ch, 0);
    // Blocks are decoded here rather than into out, because the last one may hold more frames than
    // total leaves room for.
    std::vector<std::int16_t> block(framesPerBlock * ch);
    std::size_t written = 0;
    for (std::size_t offset = 0; offset < data.size() && written < total; offset += align) {
        const Bytes bytes = data.subspan(offset, std::min(align, data.size() - offset));
        const std::size_t frames =
            std::min(framesPerBlock, ima ? imaBlockFrames(bytes.size(), format.channels)
                                         : msBlockFrames(bytes.size(), format.channels));
        if (frames == 0) break;
        if (ima) {
            decodeImaBlock(bytes, format.channels, frames, block.data());
        } else if (!decodeMsBlock(bytes, format.channels, coefficients, frames, block.data(),
                                  problem)) {
            return false;
        }
        const std::size_t keep = std::min(frames, total - written);
        std::copy_n(block.begin(), keep * ch,
                    out.begin() + static_cast<std::ptrdiff_t>(written * ch));
        written += keep;
    }
    out.resize(written * ch);
    return true;
}

}  // namespace

std::optional<DecodedWave> decodeWave(std::span<const std::uint8_t> file, std::string& problem) {
    WaveChunks chunks;
    if (!findChunks(file, chunks, problem)) return std::nullopt;
    const WaveFormat& format = *chunks.format;
    DecodedWave wave;
    wave.rate = format.rate;
    wave.channels = format.channels;
    bool decoded = false;
    switch (format.tag) {
        case kPcm:
        case kFloat:
        case kALaw:
        case kMuLaw:
            // decodeFrames has no length limit of its own, so it is applied before the call;
            // decodeAdpcm applies it itself.
            if (chunks.data->size() / static_cast<std::size_t>(format.blockAlign) >
                static_cast<std::size_t>(kMaxWaveSeconds) * static_cast<std::size_t>(format.rate)) {
                problem = "longer than " + std::to_string(kMaxWaveSeconds) + " s";
                return std::nullopt;
            }
            decoded = decodeFrames(format, *chunks.data, wave.samples, problem);
            break;
        case kImaAdpcm:
        case kMsAdpcm:
            decoded = decodeAdpcm(format, *chunks.data, chunks.factFrames, wave.samples, problem);
            break;
        default:
            problem = "unsupported format tag " + std::to_string(format.tag);
            break;
    }
    if (!decoded) return std::nullopt;
    // An empty data chunk, or an ADPCM fact chunk of 0 frames, gets this far with decoding
    // reported as successful.
    if (wave.samples.empty()) {
        problem = "no samples";
        return std::nullopt;
    }
    return wave;
}

}  // namespace kit
