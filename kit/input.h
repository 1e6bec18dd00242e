// Pads and mice behind WaitForKeyPress, as the window's life sees them.
#pragma once

union SDL_Event;

namespace kit {

void inputStart();                              // open every joystick and game controller present
void inputStop();                               // close them
void inputDeviceEvent(const SDL_Event& event);  // a pad came or went
bool padsOpen();                                // any joystick or game controller open

}  // namespace kit
