/*
 * Moves whole files between disk and memory for the sound build, in binary mode so that no line
 * ending is translated.
 */
#include "tools/make_assets/sound_file_io.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assets {

bool readTextFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    // An empty file sets the fail bit on contents, not on file, so it still succeeds with empty
    // text.
    if (file) contents << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "make_assets: cannot read %s\n", path.c_str());
        return false;
    }
    text = contents.str();
    return true;
}

bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so the check must follow it to notice a late write error.
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assets
