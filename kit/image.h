// A decoded picture in the screen's 16-bit format, and the bounds every decoder keeps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;  // width * height, row after row
};

// A hostile header must not make us allocate or loop without bound.
inline constexpr std::int64_t kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxDecodedBytes = 64 * 1024 * 1024;  // at 4 bytes a pixel

// True when a picture of this size may be decoded; otherwise the reason.
inline bool imageSizeAllowed(std::int64_t width, std::int64_t height, std::string& reason) {
    if (width < 1 || height < 1) {
        reason = "empty picture (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide || width * height * 4 > kMaxDecodedBytes) {
        reason =
            "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

// Components 0..255, cut to 5, 6 and 5 bits.
constexpr std::uint16_t packRgb565(unsigned r, unsigned g, unsigned b) {
    return static_cast<std::uint16_t>(((r & 0xF8u) << 8) | ((g & 0xFCu) << 3) | (b >> 3));
}

// A colour from int components, each clamped to 0..255 first.
constexpr std::uint16_t packRgb565Clamped(int r, int g, int b) {
    const auto cut = [](int value) {
        return static_cast<unsigned>(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    return packRgb565(cut(r), cut(g), cut(b));
}

// Fills `image` with a picture in the given format; false with the reason on any fault.
bool decodePng(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason);
bool decodeJpeg(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason);
bool decodeBmp(const std::uint8_t* data, std::size_t size, Image& image, std::string& reason);

// Reads the file and decodes it by its content, whatever its name says.
bool loadImageFile(const char* path, Image& image, std::string& reason);

}  // namespace kit
