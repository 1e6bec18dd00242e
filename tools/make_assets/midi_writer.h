// Standard MIDI Files, format 1: a tempo track, then one track per part on its own channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct MidiNote {
    std::uint32_t start = 0;   // ticks
    std::uint32_t length = 0;  // ticks, at least 1
    int key = 60;
    int velocity = 80;
};

struct MidiTrack {
    std::string name;
    int channel = 0;   // 0..15; 9 is General MIDI's drum channel
    int program = -1;  // 0..127, or -1 to send none (drums)
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    std::vector<MidiNote> notes;
};

struct MidiSong {
    std::string title;
    int ticksPerQuarter = 480;
    int beatsPerMinute = 120;
    int meterBeats = 4;
    int meterUnit = 4;
    std::uint32_t length = 0;  // ticks; every track ends here, with all its notes off
    std::vector<MidiTrack> tracks;
};

std::vector<std::uint8_t> makeMidiFile(const MidiSong& song);

}  // namespace assets
