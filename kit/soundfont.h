// Which General MIDI soundfont the music plays with.
#pragma once

#include <optional>
#include <string>

namespace kit {

inline constexpr const char* kSystemSoundFontFolder = "/usr/share/sounds/sf2";

// `userList` is the value of SDL_SOUNDFONTS (paths split by ':' or ';'), or null when unset.
// When set, its readable soundfonts are the answer (none: nothing). Otherwise the first
// readable one of default-GM.sf2, FluidR3_GM.sf2 and TimGM6mb.sf2 in `folder`.
// The answer is ';'-separated, as Mix_SetSoundFonts takes it.
std::optional<std::string> findSoundFont(const char* userList, const std::string& folder,
                                         std::string& problem);

}  // namespace kit
