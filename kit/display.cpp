// Placeholder until this part of the kit is written.
#include "kit/display.h"
#include "kit/kit.h"
namespace kit {
namespace {
DisplayMode mode;
}
const DisplayMode& displayMode() { return mode; }
bool kitRunning() { return false; }
void processMessages() {}
void waitWhileInactive() {}
}  // namespace kit
int SetScreenMode(int width, int height, int bits) {
    kit::mode = {width, height, bits};
    return 0;
}
int SetWindowCaption(const char*) { return 0; }
int InitializeKit() { return -1; }
int ShutdownKit() { return 0; }
int PumpMessages() { return -1; }
int PresentScreen() { return -1; }
