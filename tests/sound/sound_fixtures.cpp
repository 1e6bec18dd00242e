/*
 * Builds small WAVE and MIDI files as byte vectors, and gives a test a scratch folder to write
 * them to. RIFF data is assembled from the inside out: fields into chunks, chunks into a RIFF
 * body, so each size is taken from contents already complete. The builders do not check their
 * arguments, which lets tests ask for malformed files. TempFolder changes the working directory
 * and environment of the whole process, not just of its owner.
 */
#include "tests/sound/sound_fixtures.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace soundtest {

// Keeps the low 16 bits, so negative samples come out in two's complement: -1000 gives 0x18, 0xFC.
Bytes le16(int value) {
    return {static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

Bytes le32(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

namespace {
void append(Bytes& to, const Bytes& more) {
    to.insert(to.end(), more.begin(), more.end());
}
}  // namespace

Bytes chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    append(out, le32(static_cast<std::uint32_t>(body.size())));
    append(out, body);
    // RIFF pads odd bodies to an even length without counting the pad: a 3-byte body has size 3
    // but takes 12 bytes with its header.
    if (body.size() % 2 == 1) out.push_back(0);
    return out;
}

Bytes fmtChunk(const WaveHeader& h) {
    Bytes body;
    append(body, le16(h.tag));
    append(body, le16(h.channels));
    append(body, le32(h.rate));
    append(body, le32(h.rate * h.blockAlign));
    append(body, le16(h.blockAlign));
    append(body, le16(h.bits));
    // Without an extension cbSize is left out too, so the body is 16 bytes and the next chunk
    // starts at 12 + 8 + 16 = 36.
    if (!h.extension.empty()) {
        append(body, le16(static_cast<int>(h.extension.size())));
        append(body, h.extension);
    }
    return chunk("fmt ", body);
}

Bytes riffWave(const Bytes& chunks) {
    Bytes out{'R', 'I', 'F', 'F'};
    append(out, le32(static_cast<std::uint32_t>(chunks.size() + 4)));
    append(out, {'W', 'A', 'V', 'E'});
    append(out, chunks);
    return out;
}

Bytes waveFile(const WaveHeader& header, const Bytes& data) {
    Bytes chunks = fmtChunk(header);
    append(chunks, chunk("data", data));
    return riffWave(chunks);
}

Bytes squareWave(int milliseconds, int amplitude) {
    Bytes data;
    // Integer division drops a part frame: 5 ms gives 220 frames.
    const int frames = 44100 * milliseconds / 1000;
    for (int i = 0; i < frames; ++i) append(data, le16(i % 100 < 50 ? amplitude : -amplitude));
    WaveHeader header;
    return waveFile(header, data);
}

Bytes midiNote(int milliseconds, int program) {
    // 480 ticks per quarter at the default 500000 us per quarter: 0.96 ticks per ms.
    const int ticks = milliseconds * 480 / 500;
    Bytes track{0x00, 0xC0, static_cast<std::uint8_t>(program), 0x00, 0x90, 60, 100};
    // The note off after `ticks`, as a variable-length delta.
    Bytes delta;
    // Takes seven bits at a time from the low end and puts each in front; only the byte that ends
    // up last lacks the 0x80 flag. 300 ms is 288 ticks, written 0x82 0x20.
    for (int rest = ticks;; rest >>= 7) {
        delta.insert(delta.begin(),
                     static_cast<std::uint8_t>((rest & 0x7F) | (delta.empty() ? 0 : 0x80)));
        if (rest < 0x80) break;
    }
    append(track, delta);
    append(track, {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0};
    append(file, {'M', 'T', 'r', 'k'});
    const auto size = static_cast<std::uint32_t>(track.size());
    // MIDI sizes are big-endian, so le32 cannot serve here.
    append(file, {static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                  static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size)});
    append(file, track);
    return file;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quenloft-sound-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
    setenv("XDG_RUNTIME_DIR", path_.c_str(), 1);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Leaves the folder before removing it; the error_code overloads report failure without
    // throwing from the destructor.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace soundtest
