/*
 * Writes a byte buffer to a file, replacing what was there, and throws on failure.
 */
#include <cstdio>
#include <stdexcept>

#include "tools/make_assets/picture_encode.h"

namespace assets {

void writeBytes(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot write " + path);
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Buffered bytes may reach the disk only here, so closing can fail too.
    const bool closed = std::fclose(file) == 0;
    if (written != bytes.size() || !closed) throw std::runtime_error("cannot write " + path);
}

}  // namespace assets
