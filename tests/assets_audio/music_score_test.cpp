// The score notation: what a small score turns into in the MIDI file, and faults that stop the
// build with the line that holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets_audio/smf_reader.h"
#include "tools/make_assets/midi_writer.h"
#include "tools/make_assets/music_score.h"

namespace audiotest {
namespace {

// Three-four time, 480 ticks a quarter: a bar is 1440 ticks. The form plays Y, X, Y.
constexpr const char* kScore = R"(title Test
tempo 100
meter 3/4
sections X:1 Y:2
form Y X Y
part tune          # a comment after a setting
program 1
channel 1
gate 50
X: C4/4 D4!/4 E4/4?
Y: R/2 C4+Eb4/4 | %
part beat
channel 10
Y: kick/4. snare/8 hat/4 | %
)";

// One sounding note rebuilt from its on and off events, with tick and length in MIDI ticks. The
// defaulted comparison lets whole vectors be checked with EXPECT_EQ.
struct Played {
    std::uint32_t tick;
    std::uint32_t length;
    int key;
    int velocity;
    bool operator==(const Played&) const = default;
};

// Pairs each note on with the next note off of the same channel and key in stored order. A note
// that is never ended is left out, so it shows up as a missing entry in the comparison. The
// channel counts from 0.
std::vector<Played> notesOf(const SmfFile& file, int channel) {
    std::vector<Played> notes;
    for (std::size_t i = 0; i < file.events.size(); ++i) {
        const SmfEvent& on = file.events[i];
        if (!on.noteOn() || on.channel() != channel) continue;
        for (std::size_t j = i + 1; j < file.events.size(); ++j) {
            const SmfEvent& off = file.events[j];
            if (off.noteOff() && off.channel() == channel && off.data1 == on.data1) {
                notes.push_back({on.tick, off.tick - on.tick, on.data1, on.data2});
                break;
            }
        }
    }
    return notes;
}

TEST(MusicScore, ASmallScoreBecomesTheNotesItSpells) {
    assets::MidiSong song;
    std::string error;
    ASSERT_TRUE(assets::parseScore(kScore, song, error)) << error;
    std::string readError;
    const auto file = parseSmf(assets::makeMidiFile(song), readError);
    ASSERT_TRUE(file) << "the writer's output should read back: " << readError;
    EXPECT_EQ(file->trackEnds, (std::vector<std::uint32_t>{7200, 7200, 7200}))
        << "tempo track and two parts, all ending after five bars of 1440 ticks";
    EXPECT_NEAR(secondsAt(*file, 7200), 9.0, 1e-9) << "15 beats at 100 BPM";

    // Default velocity 84, '!' +20, '?' -28; gate 50 holds half of each note.
    const std::vector<Played> tune{
        {960, 240, 60, 84},  {960, 240, 63, 84},   {2400, 240, 60, 84}, {2400, 240, 63, 84},
        {2880, 240, 60, 84}, {3360, 240, 62, 104}, {3840, 240, 64, 56}, {5280, 240, 60, 84},
        {5280, 240, 63, 84}, {6720, 240, 60, 84},  {6720, 240, 63, 84},
    };
    // Y's first bar rests for a half note, 960 ticks, then plays the chord at 960 for 240 of its
    // 480 ticks. The % repeats it at 1440 + 960 = 2400. X fills the third bar from 2880, and the
    // second Y starts at 4320, giving chords at 5280 and 6720. Channel 1 of the score is 0 here.
    EXPECT_EQ(notesOf(*file, 0), tune) << "rest, chord, repeated bar, then X, then Y again";

    const auto drums = notesOf(*file, 9);
    // Two Ys of two bars with three hits each make 12. A wrong count stops the test before the
    // indexing below can run past the end.
    ASSERT_EQ(drums.size(), 12u) << "three hits in each bar of both Ys; X is silent";
    EXPECT_EQ(drums[0].key, 36) << "kick";
    EXPECT_EQ(drums[1].key, 38) << "snare";
    // The dot adds half of the length: 480 + 240 = 720.
    EXPECT_EQ(drums[1].tick, 720u) << "snare after a dotted quarter";
    // Index 6 is the first hit after the six of the first Y, and three bars of 1440 ticks lie
    // before it.
    EXPECT_EQ(drums[6].tick, 4320u) << "the second Y starts after bar 3";
    for (const SmfEvent& e : file->events) {
        EXPECT_FALSE(e.kind() == 0xc0 && e.channel() == 9) << "no program change for the drums";
    }
}

// A faulty score and the text its error message must contain.
struct BadScore {
    const char* what;
    const char* body;  // after a header declaring A:1 and a part on channel 1
    const char* line;
};

constexpr const char* kHeader =
    "meter 4/4\nsections A:1 B:1\nform A B\npart p\nprogram 1\nchannel 1\n";

constexpr BadScore kBadScores[] = {
    {"bar too short", "A: C4/4 D4/4 E4/4\n", "line 7"},
    {"bar too long", "A: C4/2 D4/2 E4/4\n", "line 7"},
    {"section with too many bars", "A: C4/1 | C4/1\n", "line 7"},
    {"undeclared section", "Z: C4/1\n", "line 7"},
    {"pitch out of the alphabet", "A: H4/1\n", "line 7"},
    {"note without a length", "A: C4\n", "line 7"},
    {"odd note length", "A: C4/3 C4/3 C4/3\n", "line 7"},
    {"pitch past MIDI's range", "A: G9/2 A9/2\n", "line 7"},
    {"repeat with nothing before", "A: %\n", "line 7"},
    {"copy of an unwritten section", "B = A\n", "line 7"},
    {"unknown drum", "part d\nchannel 10\nA: cowbell/1\n", "line 9"},
    {"program on the drum channel", "part d\nchannel 10\nprogram 1\nA: kick/1\n", "line 10"},
    {"two parts on one channel", "part q\nprogram 2\nchannel 1\n", "line 9"},
    {"unknown setting", "transpose 2\n", "line 7"},
};

TEST(MusicScore, FaultsAreRefusedWithTheirLine) {
    for (const BadScore& bad : kBadScores) {
        // Song and error are new in each round, so a message left from an earlier case cannot
        // satisfy the search for the line.
        assets::MidiSong song;
        std::string error;
        const std::string text = std::string(kHeader) + bad.body;
        EXPECT_FALSE(assets::parseScore(text, song, error)) << bad.what << " should be refused";
        EXPECT_NE(error.find(bad.line), std::string::npos)
            << bad.what << ": error '" << error << "' should name " << bad.line;
    }
    // These two scores do without the shared header, since the fault lies in the form itself. Only
    // the refusal is checked, not the line.
    assets::MidiSong song;
    std::string error;
    EXPECT_FALSE(assets::parseScore("sections A:1\nform A B\n", song, error))
        << "a form naming an undeclared section should be refused";
    EXPECT_FALSE(assets::parseScore("sections A:1\npart p\nprogram 1\nA: C4/1\n", song, error))
        << "a score without a form should be refused";
}

}  // namespace
}  // namespace audiotest
