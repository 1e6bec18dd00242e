// The window and its messages, as the other parts of the kit see them.
#pragma once

namespace kit {

struct DisplayMode {
    int width = 640;
    int height = 480;
    int bits = 16;
};

const DisplayMode& displayMode();  // as SetScreenMode recorded it
bool kitRunning();                 // between a successful InitializeKit and ShutdownKit

// Process every pending message. A close request tears the kit down and ends the process
// with exit code -1.
void processMessages();

// Block, processing messages, while the window is not the active application. Returns at once
// when the window is active or when there is no window (the kit is not running).
void waitWhileInactive();

}  // namespace kit
