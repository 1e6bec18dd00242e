// Any bytes through the WAVE decoder: a sound the mixer can take, or a refusal with its
// reason.
#include "kit/wave_decode.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    std::optional<kit::DecodedWave> wave = kit::decodeWave({data, size}, problem);
    if (wave) {
        const bool usable = wave->rate > 0 && wave->channels >= 1 && wave->channels <= 8 &&
                            !wave->samples.empty() &&
                            wave->samples.size() % static_cast<std::size_t>(wave->channels) == 0;
        if (!usable) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }
    return 0;
}
