// Sound output, as the rest of the kit sees it.
#pragma once

namespace kit {

void audioStart();  // open the audio device; without one the kit runs silent (logged)
void audioStop();   // stop music and sounds, free them, close the device

}  // namespace kit
