// Placeholder until this part of the kit is written.
#include "kit/kit.h"
int IsKeyDown(int) { return 0; }
int WaitForKeyPress() { return 1; }
