// Placeholder until this part of the kit is written.
#include "kit/graphs.h"
#include "kit/kit.h"
namespace kit {
void graphsShutdown() {}
}  // namespace kit
int SetTransColor(int, int, int) { return 0; }
int LoadGraph(const char*) { return -1; }
int LoadDivGraph(const char*, int, int, int, int, int, int*) { return -1; }
int DeleteAllGraph() { return 0; }
