// Background music, as the audio device sees it.
#pragma once

namespace kit {

void stopMusic();  // stop and free the music, if any

}  // namespace kit
