#include "kit/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "kit/audio.h"
#include "kit/log.h"
#include "kit/music.h"
#include "kit/sound.h"

namespace kit {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// About 12 ms: a sound is heard within two buffers of its start, so within about 23 ms.
constexpr int kBufferFrames = 512;

struct AudioDeviceState {
    std::optional<AudioFormat> format;
    bool midiLoaded = false;
};

AudioDeviceState& device() {
    static AudioDeviceState state;
    return state;
}

}  // namespace

std::optional<AudioFormat> audioDevice() {
    return device().format;
}

void audioStart() {
    AudioDeviceState& state = device();
    if (state.format) return;
    // FluidSynth is our only MIDI synthesiser: the others would pick up a MIDI file whenever
    // FluidSynth refused it and play it with different instruments, or not at all.
    SDL_SetHintWithPriority("SDL_MIXER_DISABLE_TIMIDITY", "1", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority("SDL_MIXER_DISABLE_NATIVEMIDI", "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("Sound: no audio device (%s); running without sound", SDL_GetError());
        return;
    }
    state.midiLoaded = (Mix_Init(MIX_INIT_MID) & MIX_INIT_MID) != 0;
    if (!state.midiLoaded) logLine("Sound: no MIDI synthesiser (%s)", Mix_GetError());
    // No format changes allowed: SDL converts for the hardware, and our sounds are converted
    // once at load to exactly this format.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        logLine("Sound: no audio device (%s); running without sound", Mix_GetError());
        if (state.midiLoaded) Mix_Quit();
        state.midiLoaded = false;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kMixerChannels);
    attachSounds();
    // With no changes allowed, the mixer works in exactly the format asked for.
    state.format = AudioFormat{kFrequency, AUDIO_S16SYS, kChannels};
    logLine("Sound: %d Hz, %d channels, driver %s", kFrequency, kChannels,
            SDL_GetCurrentAudioDriver());
}

void audioStop() {
    AudioDeviceState& state = device();
    if (!state.format) return;
    stopMusic();
    freeAllSounds();
    Mix_CloseAudio();
    if (state.midiLoaded) Mix_Quit();
    state.midiLoaded = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.format.reset();
}

}  // namespace kit
