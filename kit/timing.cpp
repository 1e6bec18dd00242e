// Placeholder until this part of the kit is written.
#include "kit/kit.h"
int WaitMilliseconds(int) { return 0; }
