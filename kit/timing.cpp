// WaitMilliseconds: sleeps up to the deadline, woken for messages, so that they are handled
// soon and no core spins.
#include <SDL.h>

#include <cstdint>

#include "kit/display.h"
#include "kit/kit.h"

int WaitMilliseconds(int ms) {
    // SDL's clock as signed 32-bit, compared by difference, so its wrap does not matter.
    const Uint32 deadline = SDL_GetTicks() + static_cast<Uint32>(ms);
    for (;;) {
        kit::processMessages();
        if (kit::kitClosed()) return 0;  // the next message processing ends the process
        kit::waitWhileInactive();
        const auto remaining = static_cast<std::int32_t>(deadline - SDL_GetTicks());
        if (remaining <= 0) return 0;
        kit::waitForMessages(remaining, kit::WaitFor::messages);
    }
}
