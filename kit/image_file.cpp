// Image files: read whole into memory (bounded) and decoded by their first bytes, never by
// their name.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kit/image.h"

namespace kit {
namespace {

// Room for the largest picture we accept, stored uncompressed at 32 bits, plus its headers.
constexpr std::int64_t kMaxFileBytes = kMaxDecodedBytes + 1024 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool readWholeFile(const char* path, std::vector<std::uint8_t>& bytes, std::string& reason) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    if (status.st_size > kMaxFileBytes) {
        reason = "file too large (" + std::to_string(status.st_size) + " bytes)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(status.st_size));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (got != bytes.size() || std::ferror(file.get())) {
        reason = "read error";
        return false;
    }
    return true;
}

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
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, reason)) return false;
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
