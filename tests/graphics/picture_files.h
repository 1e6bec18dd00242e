// Tiny picture files written by the tests themselves, and a private working directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace graphics_test {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// A width x height picture, row after row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Picture solidPicture(int width, int height, Rgb colour);

enum class PngKind { Rgb, RgbAlpha, Palette, Gray, Rgb16, Interlaced };
std::vector<std::uint8_t> pngBytes(const Picture& picture, PngKind kind = PngKind::Rgb);
// EveryCoefficientScan: a valid progressive file of 190 scans, one per colour per coefficient.
enum class JpegKind { Baseline, Progressive, EveryCoefficientScan };
std::vector<std::uint8_t> jpegBytes(const Picture& picture, JpegKind kind = JpegKind::Baseline);
// Uncompressed BMP with a 40-byte header; 1, 4 and 8 bits use a palette of the picture's
// colours (at most 2^bits of them).
std::vector<std::uint8_t> bmpBytes(const Picture& picture, int bits, bool topDown = false);

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
std::string readText(const std::string& path);

// Makes a fresh temporary folder the working directory for the test's lifetime.
class WorkDir {
   public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

   private:
    std::filesystem::path previous_;
    std::filesystem::path folder_;
};

// Multi-byte fields of a BMP header, for tests that corrupt one.
void put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);

}  // namespace graphics_test
