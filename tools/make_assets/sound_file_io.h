// Reading the sound sources and writing the built files, with a message on stderr when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

bool readTextFile(const std::string& path, std::string& text);
bool writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace assets
