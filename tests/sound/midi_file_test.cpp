// The check that keeps broken MIDI files away from the synthesiser lets real ones through.
#include "kit/midi_file.h"

#include <gtest/gtest.h>

#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// Wraps events in a track chunk. The length is big-endian and covers the events alone, without the
// 8 header bytes: 4 event bytes give 0, 0, 0, 4.
Bytes track(const Bytes& events) {
    const auto size = static_cast<std::uint32_t>(events.size());
    Bytes out{'M',
              'T',
              'r',
              'k',
              static_cast<std::uint8_t>(size >> 24),
              static_cast<std::uint8_t>(size >> 16),
              static_cast<std::uint8_t>(size >> 8),
              static_cast<std::uint8_t>(size)};
    out.insert(out.end(), events.begin(), events.end());
    return out;
}

// Puts the 14-byte header before the chunks: a body length of 6, then format, track count and
// 0x01E0, which is 480 ticks per quarter note. The count is passed separately because a foreign
// chunk is not a track: the format 1 case has three chunks but says 2.
Bytes song(int format, int tracks, std::initializer_list<Bytes> chunks) {
    Bytes out{'M',  'T',
              'h',  'd',
              0,    0,
              0,    6,
              0,    static_cast<std::uint8_t>(format),
              0,    static_cast<std::uint8_t>(tracks),
              0x01, 0xE0};
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// In the rich track the delta 0x81 0x00 means 1 * 128 + 0 = 128 ticks, and the 62, 100 after it
// reuses the note-on status 0x90.
TEST(MidiFileCheck, AcceptsTheFormsRealFilesUse) {
    // Delta 0, then meta event 0x2F with length 0.
    const Bytes endOfTrack = {0x00, 0xFF, 0x2F, 0x00};
    // Running status, a tempo meta event, a sysex, a two-byte delta, a foreign chunk.
    const Bytes rich = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // tempo
                        0x00, 0xF0, 0x02, 0x7E, 0xF7,                   // sysex
                        0x00, 0x90, 60,   100,  0x81, 0x00, 62,   100,  // note, running status
                        0x00, 0xC0, 5,    0x00, 0xE0, 0x00, 0x40,       // program, pitch bend
                        0x00, 0xFF, 0x2F, 0x00};
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"one note (test fixture)", midiNote(300)},
        {"running status, meta, sysex", song(0, 1, {track(rich)})},
        {"format 1, two tracks and an unknown chunk between",
         song(1, 2, {track(endOfTrack), {'X', 'Y', 'Z', 'W', 0, 0, 0, 1, 0}, track(rich)})},
        {"track without an end-of-track event", song(0, 1, {track({0x00, 0x90, 60, 100})})},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_TRUE(kit::checkMidiFile(c.file, problem)) << c.name << ": rejected: " << problem;
    }
}

}  // namespace
}  // namespace soundtest
