// The open audio device, as the sound and music modules see it.
#pragma once

#include <cstdint>
#include <optional>

namespace kit {

struct AudioFormat {
    int frequency = 0;
    std::uint16_t format = 0;  // SDL audio format
    int channels = 0;
};

// The device's format while it is open; nothing when the kit runs silent.
std::optional<AudioFormat> audioDevice();

}  // namespace kit
