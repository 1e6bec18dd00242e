// Placeholder until this part of the kit is written.
#include "kit/kit.h"
#include "kit/text.h"
namespace kit {
bool textStart() { return false; }
void textStop() {}
}  // namespace kit
int DrawString(int, int, const char*, int, int) { return 0; }
