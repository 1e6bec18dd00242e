// Sound effects: one handle, one buffer and one mixer channel per sound, decoded once at load
// so that playing costs only a channel start.
#include "kit/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/audio_device.h"
#include "kit/file_bytes.h"
#include "kit/kit.h"
#include "kit/lasting.h"
#include "kit/log.h"
#include "kit/sound_start_queue.h"
#include "kit/wave_decode.h"

namespace kit {
namespace {

constexpr std::size_t kMaxSoundFileBytes = std::size_t{64} << 20;
constexpr std::size_t kConvertPieceBytes = std::size_t{1} << 20;

struct ChunkFree {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }  // also halts its channel
};
struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

// A sound in the device's format. The mixer's chunk points into `samples`; it is declared
// after them so that it goes (and its channel stops) before the buffer does.
struct LoadedSound {
    std::vector<Uint8> samples;
    std::unique_ptr<Mix_Chunk, ChunkFree> chunk;
};

struct SoundState {
    std::array<std::unique_ptr<LoadedSound>, kSoundHandles> handles;
    std::unique_ptr<LoadedSound> waveFileSound;  // the last sound PlayWaveFile loaded
    SoundStartQueue starts;                      // PlaySoundHandle's, for the audio thread
};

SoundState& sounds() {
    static Lasting<SoundState> state;
    return state.get();
}

// Runs on the audio thread at the end of every mix, so a start is heard from the next buffer.
void SDLCALL startQueuedSounds(int, void*, int, void*) {
    sounds().starts.drain(
        [](const SoundStart& start) { Mix_PlayChannel(start.channel, start.chunk, start.loops); });
}

std::optional<std::vector<Uint8>> toDeviceFormat(const DecodedWave& wave, const AudioFormat& to,
                                                 std::string& problem) {
    std::unique_ptr<SDL_AudioStream, StreamFree> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(wave.channels), wave.rate, to.format,
                           static_cast<Uint8>(to.channels), to.frequency));
    if (!stream) {
        problem = SDL_GetError();
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const Uint8*>(wave.samples.data());
    const std::size_t total = wave.samples.size() * sizeof(std::int16_t);
    for (std::size_t done = 0; done < total;) {
        const std::size_t piece = std::min(kConvertPieceBytes, total - done);
        if (SDL_AudioStreamPut(stream.get(), bytes + done, static_cast<int>(piece)) != 0) {
            problem = SDL_GetError();
            return std::nullopt;
        }
        done += piece;
    }
    SDL_AudioStreamFlush(stream.get());
    std::vector<Uint8> out(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
    const int got = SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size()));
    if (got <= 0) {
        problem = "no samples after conversion";
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(got));
    return out;
}

// The file decoded and converted for the device, or nothing (logged).
std::unique_ptr<LoadedSound> loadSound(const char* path, const AudioFormat& format) {
    const char* name = path != nullptr ? path : "(null)";
    std::string problem;
    const auto bytes = readFileBytes(path, kMaxSoundFileBytes, problem);
    std::optional<DecodedWave> wave;
    if (bytes) wave = decodeWave(*bytes, problem);
    std::optional<std::vector<Uint8>> samples;
    if (wave) samples = toDeviceFormat(*wave, format, problem);
    if (samples && samples->size() > UINT32_MAX) {
        samples.reset();
        problem = "too long";
    }
    if (!samples) {
        logLine("Sound: cannot load %s: %s", name, problem.c_str());
        return nullptr;
    }
    auto sound = std::make_unique<LoadedSound>();
    sound->samples = std::move(*samples);
    sound->chunk.reset(
        Mix_QuickLoad_RAW(sound->samples.data(), static_cast<Uint32>(sound->samples.size())));
    if (!sound->chunk) {
        logLine("Sound: cannot load %s: %s", name, Mix_GetError());
        return nullptr;
    }
    return sound;
}

// Mixer loop count for a play type: 1 once, 3 endlessly.
std::optional<int> loopsFor(int type) {
    if (type == 1) return 0;
    if (type == 3) return -1;
    return std::nullopt;
}

}  // namespace

void attachSounds() {
    Mix_RegisterEffect(MIX_CHANNEL_POST, startQueuedSounds, nullptr, nullptr);
}

void freeAllSounds() {
    SoundState& state = sounds();
    // Detaching waits for a running mix to end; after it no queued start can reach a freed
    // sound.
    const bool attached = Mix_UnregisterEffect(MIX_CHANNEL_POST, startQueuedSounds) != 0;
    state.starts.drain([](const SoundStart&) {});
    for (auto& sound : state.handles) sound.reset();
    state.waveFileSound.reset();
    if (attached) attachSounds();
}

}  // namespace kit

int LoadSoundFile(const char* path) {
    const auto device = kit::audioDevice();
    if (!device) {
        kit::logLine("Sound: %s not loaded: no audio device", path != nullptr ? path : "(null)");
        return -1;
    }
    auto& handles = kit::sounds().handles;
    for (int handle = 0; handle < kit::kSoundHandles; ++handle) {
        auto& slot = handles[static_cast<std::size_t>(handle)];
        if (slot) continue;
        slot = kit::loadSound(path, *device);
        return slot ? handle : -1;
    }
    kit::logLine("Sound: %s not loaded: all %d sound handles in use", path, kit::kSoundHandles);
    return -1;
}

int PlaySoundHandle(int handle, int type) {
    const auto loops = kit::loopsFor(type);
    if (!kit::audioDevice() || !loops || handle < 0 || handle >= kit::kSoundHandles) return -1;
    const auto& sound = kit::sounds().handles[static_cast<std::size_t>(handle)];
    if (!sound) return -1;
    // Each handle owns its channel, so the start restarts the sound if it still plays.
    const kit::SoundStart start{handle, sound->chunk.get(), *loops};
    if (kit::sounds().starts.push(start)) return 0;
    return Mix_PlayChannel(handle, start.chunk, start.loops) == handle ? 0 : -1;
}

int PlayWaveFile(const char* path, int type) {
    const auto loops = kit::loopsFor(type);
    if (!loops) return -1;
    auto& current = kit::sounds().waveFileSound;
    current.reset();  // cuts the previous sound off
    const auto device = kit::audioDevice();
    if (!device) return -1;
    current = kit::loadSound(path, *device);
    if (!current) return -1;
    return Mix_PlayChannel(kit::kWaveFileChannel, current->chunk.get(), *loops) ==
                   kit::kWaveFileChannel
               ? 0
               : -1;
}

int DeleteAllSounds() {
    if (!kit::audioDevice()) return -1;
    kit::freeAllSounds();
    return 0;
}
