// Standard MIDI Files, checked before they reach the synthesiser (which would take a broken
// file and play silence).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kit {

// True for a file that starts with "MThd" and whose header, chunks and track events all stay
// within the file; otherwise false with the reason in `problem`.
bool checkMidiFile(std::span<const std::uint8_t> file, std::string& problem);

}  // namespace kit
