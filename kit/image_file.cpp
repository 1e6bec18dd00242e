// Image files: read whole into memory (bounded) and decoded by their first bytes, never by
// their name.
#include <cstring>
#include <string>
#include <vector>

#include "kit/file_bytes.h"
#include "kit/image.h"

namespace kit {
namespace {

// Room for the largest picture we accept, stored uncompressed at 32 bits, plus its headers.
constexpr std::size_t kMaxFileBytes = std::size_t{kMaxDecodedBytes} + 1024 * 1024;

bool startsWith(const std::vector<std::uint8_t>& bytes, const void* prefix, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

}  // namespace

bool loadImageFile(const char* path, Image& image, std::string& reason) {
    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};
    static constexpr std::uint8_t kBmpStart[] = {'B', 'M'};

    if (path == nullptr) {
        reason = "no path given";
        return false;
    }
    const auto read = readFileBytes(path, kMaxFileBytes, reason);
    if (!read) return false;
    const std::vector<std::uint8_t>& bytes = *read;
    if (bytes.empty()) {
        reason = "empty file";
        return false;
    }
    if (startsWith(bytes, kPngSignature, sizeof kPngSignature)) {
        return decodePng(bytes.data(), bytes.size(), image, reason);
    }
    if (startsWith(bytes, kJpegStart, sizeof kJpegStart)) {
        return decodeJpeg(bytes.data(), bytes.size(), image, reason);
    }
    if (startsWith(bytes, kBmpStart, sizeof kBmpStart)) {
        return decodeBmp(bytes.data(), bytes.size(), image, reason);
    }
    reason = "not a BMP, JPEG or PNG picture";
    return false;
}

}  // namespace kit
