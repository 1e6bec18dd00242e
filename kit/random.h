// The generator behind RandomUpTo.
#pragma once

#include <cstdint>

namespace kit {

void randomSeed(std::uint32_t seed);  // InitializeKit seeds it from the millisecond clock

}  // namespace kit
