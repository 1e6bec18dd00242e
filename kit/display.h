// The window and its messages, as the other parts of the kit see them.
#pragma once

struct SDL_Window;

namespace kit {

struct DisplayMode {
    int width = 640;
    int height = 480;
    int bits = 16;
};

const DisplayMode& displayMode();  // as SetScreenMode recorded it
bool kitRunning();                 // between a successful InitializeKit and ShutdownKit

// Process every pending message. A close request tears the kit down (kitRunning() turns false,
// kitClosed() true); the next message processing then ends the process with exit code -1.
void processMessages();

// Block, processing messages, while the window is not the active application. Returns at once
// when the window is active or when there is no window (the kit is not running). After a close
// request, or on one during the wait, it ends the process with exit code -1.
void waitWhileInactive();

// What a wait is for: messages alone (close, focus), or the player's input too. A pad must be
// polled often, or a short press comes and goes between two looks.
enum class WaitFor { messages, input };

// Block until a message arrives or timeoutMs passes (the messages stay queued). Sleeps when
// the kit is not running.
void waitForMessages(int timeoutMs, WaitFor what);

bool kitClosed();                // the player closed the window; the process ends soon
SDL_Window* kitWindow();         // nullptr while the kit is not running
void setPresentPacing(bool on);  // off: PresentScreen never waits for the refresh period
// The window lost what it showed (exposed, resized, the renderer's textures reset): the next
// PresentScreen draws even a frame equal to the last one.
void redrawNextPresent();

// Internal to the window's life: ShutdownKit's work, also done on a close request.
void tearDown();
void messagesStart();  // the window starts active

}  // namespace kit
