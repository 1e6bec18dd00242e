// RandomUpTo: one MT19937 output scaled by a 64-bit multiply, so every n, negative ones too,
// gives the same values as the game was tuned with.
#include <cstdint>
#include <random>

#include "kit/kit.h"
#include "kit/random.h"

namespace kit {
namespace {

struct RandomState {
    std::mt19937 generator;  // default seed until InitializeKit seeds it
};
RandomState randomState;

}  // namespace

void randomSeed(std::uint32_t seed) {
    randomState.generator.seed(seed);
}

}  // namespace kit

int RandomUpTo(int n) {
    const auto y =
        static_cast<std::int64_t>(static_cast<std::uint32_t>(kit::randomState.generator()));
    const std::int64_t product = y * (static_cast<std::int64_t>(n) + 1);
    return static_cast<int>(product >> 32);  // arithmetic shift: negative n stays negative
}
