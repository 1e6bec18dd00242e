// Any bytes as the best score's file: the load reads it as the reader's rules say (first line,
// at most 255 characters, white space, one sign, digits, saturated at the int limits), and the
// save writes that number back in "%d" form.
#include "game/game.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

std::filesystem::path workDir;
int callerDir = -1;  // libFuzzer's own paths may be relative: go back after each input

// What fgets into a 256-byte buffer and the number rules make of the file.
int Expected(const std::uint8_t* data, std::size_t size) {
    std::size_t end = 0;
    while (end < size && end < 255) {
        if (data[end++] == '\n') break;
    }
    std::string line(reinterpret_cast<const char*>(data), end);
    line = line.c_str();  // the text ends at a zero byte
    std::size_t p = 0;
    while (p < line.size() && std::strchr(" \t\n\v\f\r", line[p]) != nullptr) p++;
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) negative = line[p++] == '-';
    long long value = 0;
    for (; p < line.size() && line[p] >= '0' && line[p] <= '9'; p++) {
        value = value * 10 + (line[p] - '0');
        if (value > 1LL << 32) value = 1LL << 32;  // far enough past either limit
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = "/dev/shm/quenloft-fuzz-ranking-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        pattern = (std::filesystem::temp_directory_path() / "quenloft-fuzz-ranking-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
    }
    workDir = pattern;
    std::filesystem::create_directory(workDir / "data");
    callerDir = open(".", O_RDONLY | O_DIRECTORY);
    if (callerDir < 0) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(workDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (chdir(workDir.c_str()) != 0) std::abort();
    // A first load of the run: the buffers are still empty.
    std::memset(RankingText, 0, sizeof RankingText);
    HiScore = 0;
    {
        std::ofstream out(RankingPath[0], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadRanking();
    const int expected = Expected(data, size);
    if (Ranking[0] != expected || HiScore != expected) std::abort();

    SaveRanking();
    CloseRanking();
    if (ReadAll(RankingPath[0]) != std::to_string(expected)) std::abort();
    if (fchdir(callerDir) != 0) std::abort();
    return 0;
}
