// Placeholder until this part of the kit is written: no sound device.
#include "kit/audio.h"
#include "kit/kit.h"
namespace kit {
void audioStart() {}
void audioStop() {}
}  // namespace kit
int LoadSoundFile(const char*) { return -1; }
int PlaySoundHandle(int, int) { return -1; }
int PlayWaveFile(const char*, int) { return -1; }
int PlayMusicFile(const char*, int) { return -1; }
int DeleteAllSounds() { return -1; }
