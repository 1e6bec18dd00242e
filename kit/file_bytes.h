// Whole small files read into memory, with a size limit so a bad path cannot exhaust memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The file's bytes, or nothing with the reason in `problem` (missing, not a regular file,
// unreadable, larger than `limit`).
std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::size_t limit,
                                                       std::string& problem);

}  // namespace kit
