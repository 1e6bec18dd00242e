// Keys by DirectInput scan code, and the "press anything" wait over keyboard, pads and mouse.
#include "kit/input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kit/display.h"
#include "kit/keymap.h"
#include "kit/kit.h"
#include "kit/lasting.h"
#include "kit/log.h"

namespace kit {
namespace {

constexpr int kAxisDeadZone = 8000;  // of 32767: a resting stick drifts well below this
constexpr int kPressPollMs = 100;    // a safety net; input events wake the wait at once

struct JoystickCloser {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};
struct ControllerCloser {
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

// A pad SDL knows the layout of is read as a game controller, so its triggers rest at 0; any
// other as a raw joystick, its axes measured from where they stood when it was opened.
struct Pad {
    SDL_JoystickID id = -1;
    std::unique_ptr<SDL_GameController, ControllerCloser> controller;
    std::unique_ptr<SDL_Joystick, JoystickCloser> joystick;
    std::vector<Sint16> restingAxes;
};

struct InputState {
    std::vector<Pad> pads;
};
Lasting<InputState> lastingInput;
InputState& inputState = lastingInput.get();

bool axisPushed(int value, int resting) {
    const int offset = value - resting;
    return offset > kAxisDeadZone || offset < -kAxisDeadZone;
}

bool controllerHeld(SDL_GameController* controller) {
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (SDL_GameControllerGetButton(controller,
                                        static_cast<SDL_GameControllerButton>(button)) != 0) {
            return true;
        }
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        if (axisPushed(
                SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)),
                0)) {
            return true;
        }
    }
    return false;
}

bool joystickHeld(const Pad& pad) {
    SDL_Joystick* joystick = pad.joystick.get();
    for (int button = 0; button < SDL_JoystickNumButtons(joystick); ++button) {
        if (SDL_JoystickGetButton(joystick, button) != 0) return true;
    }
    for (int hat = 0; hat < SDL_JoystickNumHats(joystick); ++hat) {
        if (SDL_JoystickGetHat(joystick, hat) != SDL_HAT_CENTERED) return true;
    }
    const int axes =
        std::min(SDL_JoystickNumAxes(joystick), static_cast<int>(pad.restingAxes.size()));
    for (int axis = 0; axis < axes; ++axis) {
        if (axisPushed(SDL_JoystickGetAxis(joystick, axis),
                       pad.restingAxes[static_cast<std::size_t>(axis)])) {
            return true;
        }
    }
    return false;
}

bool padHeld() {
    for (const Pad& pad : inputState.pads) {
        if (pad.controller ? controllerHeld(pad.controller.get()) : joystickHeld(pad)) return true;
    }
    return false;
}

void openPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    for (const Pad& pad : inputState.pads) {
        if (pad.id == id) return;  // opened at start-up, announced again by its added event
    }
    Pad pad;
    pad.id = id;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller.reset(SDL_GameControllerOpen(deviceIndex));
    } else {
        pad.joystick.reset(SDL_JoystickOpen(deviceIndex));
        if (pad.joystick) {
            const int axes = SDL_JoystickNumAxes(pad.joystick.get());
            for (int axis = 0; axis < axes; ++axis) {
                Sint16 resting = 0;
                SDL_JoystickGetAxisInitialState(pad.joystick.get(), axis, &resting);
                pad.restingAxes.push_back(resting);
            }
        }
    }
    if (!pad.controller && !pad.joystick) {
        logLine("Pad %d could not be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    inputState.pads.push_back(std::move(pad));
}

struct HeldInput {
    int keyCode = 0;     // lowest DirectInput code held, 0 for none
    bool other = false;  // a pad or mouse button
    bool any() const { return keyCode != 0 || other; }
};

HeldInput heldInput() {
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    HeldInput held;
    if (keys != nullptr) {
        held.keyCode = lowestHeldKeyCode({keys, static_cast<std::size_t>(keyCount)});
    }
    held.other = padHeld() || SDL_GetMouseState(nullptr, nullptr) != 0;
    return held;
}

// Processes messages until something is held (wantHeld) or nothing is; false when the kit
// stopped meanwhile (the window was closed).
bool waitForInput(bool wantHeld, HeldInput& held) {
    for (;;) {
        processMessages();
        waitWhileInactive();
        if (!kitRunning()) return false;
        held = heldInput();
        if (held.any() == wantHeld) return true;
        waitForMessages(kPressPollMs, WaitFor::input);
    }
}

}  // namespace

void inputStart() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) return;
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) openPad(device);
    logLine("Pads: %d", static_cast<int>(inputState.pads.size()));
}

void inputStop() {
    inputState.pads.clear();
}

bool padsOpen() {
    return !inputState.pads.empty();
}

void inputDeviceEvent(const SDL_Event& event) {
    if (event.type == SDL_JOYDEVICEADDED) {
        openPad(event.jdevice.which);
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        std::erase_if(inputState.pads,
                      [&](const Pad& pad) { return pad.id == event.jdevice.which; });
    }
}

}  // namespace kit

int IsKeyDown(int code) {
    kit::processMessages();
    kit::waitWhileInactive();
    if (!kit::kitRunning()) return 0;
    const SDL_Scancode scancode = kit::scancodeForKeyCode(code);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    return keys != nullptr && scancode < keyCount && keys[scancode] != 0 ? 1 : 0;
}

int WaitForKeyPress() {
    kit::HeldInput held;
    // First everything up, so a key still down from before is not taken for the press.
    if (!kit::waitForInput(false, held) || !kit::waitForInput(true, held)) return 0;
    const int code = held.keyCode != 0 ? held.keyCode : 1;
    kit::waitForInput(false, held);
    return code;
}
