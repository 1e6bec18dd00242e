// Any bytes through the check that music files pass before they reach the synthesiser.
#include "kit/midi_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    if (kit::checkMidiFile({data, size}, problem)) {
        if (size < 14 || std::memcmp(data, "MThd", 4) != 0) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }
    return 0;
}
