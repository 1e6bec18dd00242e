// DirectInput scan codes, the game's key codes, against SDL's scancodes.
#pragma once

#include <SDL.h>

#include <span>

namespace kit {

struct KeyMapping {
    int code;  // DirectInput scan code
    SDL_Scancode scancode;
};

// Every key of a standard 104/105-key keyboard plus the Japanese and Brazilian extras, in
// ascending order of code.
std::span<const KeyMapping> keyMappings();

SDL_Scancode scancodeForKeyCode(int code);  // SDL_SCANCODE_UNKNOWN for codes not in the table

// The lowest code held in an SDL keyboard state array, or 0 when none is. 148 never counts.
int lowestHeldKeyCode(std::span<const Uint8> keyboardState);

}  // namespace kit
