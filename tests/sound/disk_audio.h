// The kit's audio opened on SDL's disk driver, faster than real time, and read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest {

inline constexpr int kRate = 44100;
inline constexpr long framesOf(int milliseconds) {
    return kRate * static_cast<long>(milliseconds) / 1000;
}

class DiskAudio {
   public:
    // Writes to `rawFile`; `delayMs` per 512-frame buffer (12 ms would be real time).
    explicit DiskAudio(const std::string& rawFile, int delayMs = 2);
    ~DiskAudio();
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool running() const;
    long framesMixed() const;          // frames the mixer has handed to the driver so far
    void waitUntil(long frame) const;  // until framesMixed() reaches `frame`
    void waitFor(long frames) const { waitUntil(framesMixed() + frames); }
    long waitForSound() const;  // until something is heard; the frame where it began, or -1
    // Close the device; the output from the first counted frame on, interleaved stereo.
    std::vector<std::int16_t> stop();

   private:
    std::string file_;
    bool stopped_ = false;
};

// Largest |sample| of either channel in frames [from, to).
int peak(const std::vector<std::int16_t>& stereo, long from, long to);
// First frame at or after `from` with a sample above `level`, or -1.
long firstAbove(const std::vector<std::int16_t>& stereo, long from, int level);
// Last frame with a sample above `level`, or -1.
long lastAbove(const std::vector<std::int16_t>& stereo, int level);
inline long frameCount(const std::vector<std::int16_t>& stereo) {
    return static_cast<long>(stereo.size() / 2);
}

}  // namespace soundtest
