/*
 * Serialises a MidiSong into the bytes of a MIDI file. makeMidiFile writes the header, then passes
 * the event lists from tempoTrack and partTrack to appendTrack. Those lists carry absolute ticks
 * in no particular order; appendTrack sorts them and turns the ticks into the distances between
 * events that the format stores.
 */
#include "tools/make_assets/midi_writer.h"

#include <algorithm>
#include <bit>

namespace assets {
namespace {

struct TimedEvent {
    std::uint32_t tick;
    int order;  // at one tick: set-up, then note offs, then note ons, then the end
    std::vector<std::uint8_t> bytes;
};

// Offs sort before ons so that a key struck again at the tick where its last note ends is not
// silenced at once.
enum : int { kSetUp = 0, kNoteOff = 1, kNoteOn = 2, kEnd = 3 };

// Collects 7-bit groups from the low end and writes them high group first, with the top bit set on
// all but the last. 480 is 3 * 128 + 96 and becomes 0x83 0x60. Five groups are enough for 32 bits,
// and zero still gives one byte.
void putVariableLength(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7f);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
    }
}

std::vector<std::uint8_t> metaText(std::uint8_t type, const std::string& text) {
    std::vector<std::uint8_t> bytes{0xff, type};
    putVariableLength(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::uint8_t byte(int value) {
    return static_cast<std::uint8_t>(value);
}

std::vector<std::uint8_t> controller(int channel, int number, int value) {
    return {byte(0xb0 | channel), byte(number), byte(value)};
}

void appendTrack(std::vector<std::uint8_t>& file, std::vector<TimedEvent> events) {
    // Stability matters: events equal in tick and order stay as they were added, which keeps
    // all-notes-off ahead of the end-of-track event.
    std::stable_sort(events.begin(), events.end(), [](const TimedEvent& a, const TimedEvent& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    // The body is built separately because its byte count has to precede it.
    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    for (const TimedEvent& event : events) {
        putVariableLength(body, event.tick - now);
        now = event.tick;
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
}

std::vector<TimedEvent> tempoTrack(const MidiSong& song) {
    std::vector<std::uint8_t> tempo{0xff, 0x51, 0x03};
    // The tempo event holds microseconds per quarter note: 120 beats a minute gives 500000.
    putBigEndian(tempo, static_cast<std::uint32_t>(60'000'000 / song.beatsPerMinute), 3);
    // The format stores the meter's unit as a power of two, so 4 becomes 2 and 8 becomes 3.
    const auto unitPower = std::countr_zero(static_cast<unsigned>(song.meterUnit));
    return {
        {0, kSetUp, metaText(0x03, song.title)},
        {0, kSetUp, {0xff, 0x58, 0x04, byte(song.meterBeats), byte(unitPower), 24, 8}},
        {0, kSetUp, tempo},
        {song.length, kEnd, {0xff, 0x2f, 0x00}},
    };
}

std::vector<TimedEvent> partTrack(const MidiTrack& track, std::uint32_t length) {
    const int channel = track.channel;
    std::vector<TimedEvent> events{{0, kSetUp, metaText(0x03, track.name)}};
    if (track.program >= 0)
        events.push_back({0, kSetUp, {byte(0xc0 | channel), byte(track.program)}});
    events.push_back({0, kSetUp, controller(channel, 7, track.volume)});
    events.push_back({0, kSetUp, controller(channel, 10, track.pan)});
    events.push_back({0, kSetUp, controller(channel, 91, track.reverb)});
    for (const MidiNote& note : track.notes) {
        events.push_back(
            {note.start, kNoteOn, {byte(0x90 | channel), byte(note.key), byte(note.velocity)}});
        events.push_back(
            {note.start + note.length, kNoteOff, {byte(0x80 | channel), byte(note.key), 64}});
    }
    // Nothing may ring on past the end, where the loop goes back to the first bar.
    events.push_back({length, kEnd, controller(channel, 123, 0)});
    events.push_back({length, kEnd, {0xff, 0x2f, 0x00}});
    return events;
}

}  // namespace

std::vector<std::uint8_t> makeMidiFile(const MidiSong& song) {
    std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // One more than the parts, for the tempo track.
    putBigEndian(file, static_cast<std::uint32_t>(song.tracks.size() + 1), 2);
    putBigEndian(file, static_cast<std::uint32_t>(song.ticksPerQuarter), 2);
    appendTrack(file, tempoTrack(song));
    for (const MidiTrack& track : song.tracks) appendTrack(file, partTrack(track, song.length));
    return file;
}

}  // namespace assets
