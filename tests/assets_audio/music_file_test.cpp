// The built music as a file: a Standard MIDI File of General MIDI parts that a looping player can
// restart without a seam.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tests/assets_audio/smf_reader.h"
#include "tests/assets_audio/wave_reader.h"

namespace audiotest {
namespace {

// Channels in the parsed events count from 0, so the tenth MIDI channel is 9; the failure messages
// add 1 to print the usual number.
constexpr int kDrumChannel = 9;

class MusicFile : public ::testing::Test {
   protected:
    // A fatal failure here keeps the test body from running, so the tests may dereference music_
    // without checking it. songEnd_ becomes the latest end of any track.
    void SetUp() override {
        std::string error;
        const std::string path = std::string(AUDIO_DATA_DIR) + "/30.dat";
        music_ = parseSmf(readBytes(path), error);
        ASSERT_TRUE(music_) << path << " should be a Standard MIDI File: " << error;
        for (std::uint32_t end : music_->trackEnds) songEnd_ = std::max(songEnd_, end);
    }
    std::optional<SmfFile> music_;
    std::uint32_t songEnd_ = 0;
};

TEST_F(MusicFile, IsFormatOneWithOneSteadyTempoAndLastsFortyToHundredTwentySeconds) {
    EXPECT_EQ(music_->format, 1) << "a tempo track and a track per part";
    EXPECT_GE(music_->trackEnds.size(), 3u) << "tracks";
    // This must stop the test on failure, because secondsAt below divides by the division.
    ASSERT_GT(music_->division, 0) << "ticks per quarter (not SMPTE time)";
    // Holds the raw payloads of the tempo events, so the same tempo written twice still counts as
    // one, while a file with no tempo event gives 0 and fails too.
    std::set<std::string> tempos;
    for (const SmfEvent& e : music_->events) {
        if (e.status == 0xff && e.data1 == 0x51)
            tempos.insert(std::string(e.meta.begin(), e.meta.end()));
    }
    EXPECT_EQ(tempos.size(), 1u) << "one tempo throughout, so the loop keeps its pace";
    const double seconds = secondsAt(*music_, songEnd_);
    EXPECT_GE(seconds, 40) << "song length by its tempo map";
    EXPECT_LE(seconds, 120) << "song length by its tempo map";
}

// Two passes are needed: the first finds where each channel gets its first program, the second
// holds every note against that. A program change may therefore stand in a different track, stored
// later than the note.
TEST_F(MusicFile, UsesGeneralMidiProgramsAndDrumsOnlyOnChannelTen) {
    std::map<int, std::uint32_t> programSetAt;  // channel -> tick of its first program change
    for (const SmfEvent& e : music_->events) {
        if (e.kind() == 0xc0 && programSetAt.count(e.channel()) == 0) {
            programSetAt[e.channel()] = e.tick;
        }
    }
    EXPECT_EQ(programSetAt.count(kDrumChannel), 0u) << "channel 10 is the drum kit, no program";
    for (const SmfEvent& e : music_->events) {
        if (!e.noteOn()) continue;
        if (e.channel() == kDrumChannel) {
            EXPECT_TRUE(e.data1 >= 35 && e.data1 <= 81)
                << "drum key " << e.data1 << " at tick " << e.tick << " is no GM percussion sound";
        } else {
            const auto set = programSetAt.find(e.channel());
            ASSERT_NE(set, programSetAt.end())
                << "channel " << e.channel() + 1 << " plays without a program";
            // Ticks are compared, not positions in the event list, so a program change on the same
            // tick as the first note passes.
            EXPECT_LE(set->second, e.tick)
                << "channel " << e.channel() + 1 << " plays before its program";
        }
    }
}

// Counts the sounding notes of each channel and key through the stored events. A clean key goes 0,
// 1, 0; a second start finds 1, and a stray note off finds 0.
TEST_F(MusicFile, SoundsFromTheFirstTickToTheLastWithAllNotesOffAtTheEnd) {
    for (std::size_t track = 0; track < music_->trackEnds.size(); ++track) {
        EXPECT_EQ(music_->trackEnds[track], songEnd_)
            << "track " << track << " should end with the song";
    }
    std::map<std::pair<int, int>, int> held;  // (channel, key) -> notes sounding
    // Both bounds start at the wrong end, so a song of some length without any notes fails the two
    // checks at the bottom instead of passing unnoticed.
    std::uint32_t firstOn = songEnd_;
    std::uint32_t lastOff = 0;
    for (const SmfEvent& e : music_->events) {
        const std::pair<int, int> note{e.channel(), e.data1};
        if (e.noteOn()) {
            // A second start of a sounding key would be cut short by the first one's note off.
            EXPECT_EQ(held[note], 0) << "channel " << note.first + 1 << " key " << note.second
                                     << " starts again while sounding, at tick " << e.tick;
            ++held[note];
            firstOn = std::min(firstOn, e.tick);
        } else if (e.noteOff()) {
            EXPECT_GT(held[note], 0) << "note off without a note, channel " << note.first + 1
                                     << " key " << note.second << " at tick " << e.tick;
            --held[note];
            lastOff = std::max(lastOff, e.tick);
        }
    }
    // A count left above 0 is a note that would hang over into the next round of the loop; one
    // below 0 comes from a surplus note off.
    for (const auto& [note, count] : held) {
        EXPECT_EQ(count, 0) << "channel " << note.first + 1 << " key " << note.second
                            << " still sounds at the end";
    }
    EXPECT_EQ(firstOn, 0u) << "no silence before the first note, where the loop comes back in";
    EXPECT_EQ(lastOff, songEnd_) << "no silence after the last note, before the loop restarts";
}

}  // namespace
}  // namespace audiotest
