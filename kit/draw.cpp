// Placeholder until this part of the kit is written.
#include "kit/kit.h"
int SetDrawScreen(int) { return -1; }
int ClearDrawScreen() { return 0; }
int ClearDrawTarget() { return -1; }
int GetColor(int, int, int) { return 0; }
int DrawGraph(int, int, int, int) { return -1; }
int DrawExtendGraph(int, int, int, int, int, int) { return -1; }
