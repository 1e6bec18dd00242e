// Sound effects, as the audio device sees them.
#pragma once

namespace kit {

inline constexpr int kSoundHandles = 512;               // handles 0..511, each its own channel
inline constexpr int kWaveFileChannel = kSoundHandles;  // the one sound of PlayWaveFile
inline constexpr int kMixerChannels = kSoundHandles + 1;

void attachSounds();   // once the device is open: let PlaySoundHandle's starts through
void freeAllSounds();  // stop and free every sound; the handles start again at 0

}  // namespace kit
