// Sound starts handed from the game's thread to the audio thread without a lock. Starting a
// channel directly takes the mixer's lock, which the audio thread holds while FluidSynth
// renders music (milliseconds at a time); the game's frame must not wait for that.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <atomic>

namespace kit {

struct SoundStart {
    int channel = 0;
    Mix_Chunk* chunk = nullptr;
    int loops = 0;
};

// One producer (the game's thread) and one consumer (the audio thread, or the game's thread
// while the consumer is detached).
class SoundStartQueue {
   public:
    bool push(const SoundStart& start) {
        const unsigned head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == kSize) return false;
        slots_[head % kSize] = start;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    template <typename Apply>
    void drain(Apply apply) {
        unsigned tail = tail_.load(std::memory_order_relaxed);
        const unsigned head = head_.load(std::memory_order_acquire);
        for (; tail != head; ++tail) apply(slots_[tail % kSize]);
        tail_.store(tail, std::memory_order_release);
    }

   private:
    static constexpr unsigned kSize = 64;
    std::array<SoundStart, kSize> slots_{};
    std::atomic<unsigned> head_{0};
    std::atomic<unsigned> tail_{0};
};

}  // namespace kit
