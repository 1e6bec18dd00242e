// Placeholder until this part of the kit is written.
#include "kit/kit.h"
#include "kit/random.h"
namespace kit {
void randomSeed(std::uint32_t) {}
}  // namespace kit
int RandomUpTo(int) { return 0; }
