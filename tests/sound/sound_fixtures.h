// Files and folders the sound tests make for themselves.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundtest {

using Bytes = std::vector<std::uint8_t>;

struct WaveHeader {
    WaveHeader() = default;
    WaveHeader(std::uint16_t tag_, std::uint16_t channels_, std::uint32_t rate_,
               std::uint16_t blockAlign_, std::uint16_t bits_, Bytes extension_ = {})
        : tag(tag_),
          channels(channels_),
          rate(rate_),
          blockAlign(blockAlign_),
          bits(bits_),
          extension(std::move(extension_)) {}

    std::uint16_t tag = 1;  // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t blockAlign = 2;
    std::uint16_t bits = 16;
    Bytes extension;  // written after cbSize when not empty
};

Bytes le16(int value);
Bytes le32(std::uint32_t value);
Bytes chunk(const char* id, const Bytes& body);
Bytes fmtChunk(const WaveHeader& header);
Bytes riffWave(const Bytes& chunks);  // "RIFF" size "WAVE" + chunks
Bytes waveFile(const WaveHeader& header, const Bytes& data);

// Mono 16-bit PCM at 44.1 kHz: a square wave of period 100 frames, `amplitude` high.
Bytes squareWave(int milliseconds, int amplitude);

// One track: a held note of `milliseconds` from the first tick, then the end of the track.
Bytes midiNote(int milliseconds, int program = 0);

void writeFile(const std::string& path, const Bytes& bytes);
std::string readText(const std::string& path);

// A fresh folder, made the working directory for the test's life; also XDG_RUNTIME_DIR.
class TempFolder {
   public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

   private:
    std::string path_;
    std::string previous_;
};

}  // namespace soundtest
