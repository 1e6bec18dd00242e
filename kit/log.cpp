// Placeholder until this part of the kit is written.
#include "kit/log.h"
namespace kit {
void logBegin() {}
void logLine(const char*, ...) {}
}  // namespace kit
