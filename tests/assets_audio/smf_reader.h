// The tests' own reading of Standard MIDI Files: every event with its absolute tick and track.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audiotest {

struct SmfEvent {
    std::uint32_t tick = 0;
    int track = 0;
    int status = 0;  // 0x80..0xef for channel messages, 0xff meta, 0xf0/0xf7 sysex
    int data1 = 0;   // key, controller or program; meta: its type
    int data2 = 0;   // velocity or value
    std::vector<std::uint8_t> meta;
    int channel() const { return status & 0x0f; }
    int kind() const { return status & 0xf0; }
    bool noteOn() const { return kind() == 0x90 && data2 > 0; }
    bool noteOff() const { return kind() == 0x80 || (kind() == 0x90 && data2 == 0); }
};

struct SmfFile {
    int format = 0;
    int division = 0;
    std::vector<std::uint32_t> trackEnds;  // tick of each track's end-of-track event
    std::vector<SmfEvent> events;          // in file order, track by track
};

// Nothing when the bytes are no valid SMF (a track without its end, a data byte >= 128, a
// length past the end); why in error.
std::optional<SmfFile> parseSmf(const std::vector<std::uint8_t>& bytes, std::string& error);

// Seconds from the start to the tick, by the file's tempo changes (120 BPM until the first).
double secondsAt(const SmfFile& file, std::uint32_t tick);

}  // namespace audiotest
