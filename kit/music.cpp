// Background music: Standard MIDI Files synthesised by FluidSynth inside the mixer, so the
// loop restarts sample-exactly on the audio thread without any help from the game's frames.
// FluidSynth reads the whole soundfont when it takes a song (a quarter of a second for the
// large General MIDI fonts), so that part runs on a thread of its own and the game's start-up
// does not wait for it.
#include "kit/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/audio_device.h"
#include "kit/file_bytes.h"
#include "kit/kit.h"
#include "kit/lasting.h"
#include "kit/log.h"
#include "kit/midi_file.h"
#include "kit/soundfont.h"

namespace kit {
namespace {

constexpr std::size_t kMaxMusicFileBytes = std::size_t{16} << 20;

struct MusicFree {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

struct MusicState {
    std::unique_ptr<Mix_Music, MusicFree> music;  // the loader's until it is joined
    std::jthread loader;
    std::atomic<bool> cancelled{false};
    std::string soundFont;  // the one named in the log last
};

MusicState& musicState() {
    static Lasting<MusicState> state;
    return state.get();
}

// Hands the soundfont to the mixer; false (logged) when there is none.
bool chooseSoundFont(MusicState& state, const char* name) {
    std::string problem;
    const auto found =
        findSoundFont(std::getenv("SDL_SOUNDFONTS"), kSystemSoundFontFolder, problem);
    if (!found) {
        logLine("Music: cannot play %s: %s", name, problem.c_str());
        return false;
    }
    // Set every time: the mixer forgets it when the device closes.
    if (Mix_SetSoundFonts(found->c_str()) == 0) {
        logLine("Music: cannot play %s: %s", name, Mix_GetError());
        return false;
    }
    if (*found != state.soundFont) {
        state.soundFont = *found;
        logLine("Music: soundfont %s", found->c_str());
    }
    return true;
}

std::unique_ptr<Mix_Music, MusicFree> loadMusic(const char* name,
                                                const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    std::unique_ptr<Mix_Music, MusicFree> music(Mix_LoadMUSType_RW(source, MUS_MID, SDL_TRUE));
    if (!music) {
        logLine("Music: cannot play %s: %s", name, Mix_GetError());
        return nullptr;
    }
    // The other MIDI back ends are switched off at start, so FluidSynth is the one that took it.
    if (Mix_GetMusicType(music.get()) != MUS_MID || !Mix_HasMusicDecoder("FLUIDSYNTH")) {
        logLine("Music: cannot play %s: FluidSynth is not available", name);
        return nullptr;
    }
    return music;
}

}  // namespace

void stopMusic() {
    MusicState& state = musicState();
    state.cancelled = true;
    if (state.loader.joinable()) state.loader.join();
    Mix_HaltMusic();
    musicState().music.reset();
}

}  // namespace kit

int PlayMusicFile(const char* path, int type) {
    const char* name = path != nullptr ? path : "(null)";
    kit::MusicState& state = kit::musicState();
    if (kit::audioDevice()) kit::stopMusic();
    if (type != 1 && type != 3) {
        kit::logLine("Music: cannot play %s: unknown play type %d", name, type);
        return -1;
    }
    if (!kit::audioDevice()) {
        kit::logLine("Music: cannot play %s: no audio device", name);
        return -1;
    }
    std::string problem;
    auto bytes = kit::readFileBytes(path, kit::kMaxMusicFileBytes, problem);
    if (!bytes || !kit::checkMidiFile(*bytes, problem)) {
        kit::logLine("Music: cannot play %s: %s", name, problem.c_str());
        return -1;
    }
    if (!kit::chooseSoundFont(state, name)) return -1;
    state.cancelled = false;
    state.loader = std::jthread(
        [&state, file = std::string(name), song = std::move(*bytes), loops = type == 3 ? -1 : 1] {
            auto music = kit::loadMusic(file.c_str(), song);
            // FluidSynth's own player loops the song, gaplessly, when given -1.
            if (music && !state.cancelled && Mix_PlayMusic(music.get(), loops) != 0) {
                kit::logLine("Music: cannot play %s: %s", file.c_str(), Mix_GetError());
            } else if (music && !state.cancelled) {
                state.music = std::move(music);
            }
            SDL_TLSCleanup();  // SDL's error text for this thread, which SDL did not start
        });
    return 0;
}
