// The five sound operations' results: handles, bad arguments, bad files, no device.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>

#include "kit/audio.h"
#include "kit/kit.h"
#include "kit/log.h"
#include "tests/sound/sound_fixtures.h"

namespace soundtest {
namespace {

// The kit's audio on a given SDL driver, in a fresh folder with a fresh "AppLog.txt".
class SoundOn : public ::testing::Test {
   protected:
    // The driver must be in the environment before audioStart, because SDL reads the variable when
    // it opens audio. `folder` already exists by then and is the working directory, which is where
    // log() looks for "AppLog.txt".
    void start(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        kit::logBegin();
        kit::audioStart();
    }
    // Runs before `folder` is destroyed, so audio has been stopped by the time its files are
    // removed.
    void TearDown() override { kit::audioStop(); }

    std::string write(const char* name, const Bytes& bytes) {
        writeFile(folder.file(name), bytes);
        return folder.file(name);
    }
    // Reads the file again at each call, so it includes lines added since the last one; a missing
    // log reads as an empty string.
    std::string log() const { return readText(folder.file("AppLog.txt")); }

    TempFolder folder;
};

class SoundOnDummy : public SoundOn {
   protected:
    void SetUp() override { start("dummy"); }
};

TEST_F(SoundOnDummy, HandlesCountFromZeroToTheLimitAndStartAgainAfterDeleteAll) {
    const std::string tone = write("tone.wav", squareWave(5, 1000));
    // Handles must come out as 0 to 511 in order. ASSERT ends the test at the first wrong one,
    // since the checks below rely on the table being exactly full.
    for (int expected = 0; expected < 512; ++expected) {
        ASSERT_EQ(LoadSoundFile(tone.c_str()), expected) << "LoadSoundFile number " << expected;
    }
    EXPECT_EQ(LoadSoundFile(tone.c_str()), -1) << "LoadSoundFile with all 512 handles in use";
    EXPECT_NE(log().find("512"), std::string::npos) << "log names the limit:\n" << log();
    // The last handle still plays after the refused load, so hitting the limit did not disturb it.
    // The same call after DeleteAllSounds must fail, which shows that old handles do not survive.
    EXPECT_EQ(PlaySoundHandle(511, 1), 0) << "PlaySoundHandle(511, 1)";
    EXPECT_EQ(DeleteAllSounds(), 0) << "DeleteAllSounds()";
    EXPECT_EQ(PlaySoundHandle(511, 1), -1) << "PlaySoundHandle(511, 1) after DeleteAllSounds";
    EXPECT_EQ(LoadSoundFile(tone.c_str()), 0) << "LoadSoundFile after DeleteAllSounds";
}

TEST_F(SoundOnDummy, PlayRefusesBadHandlesAndTypes) {
    const std::string tone = write("tone.wav", squareWave(50, 1000));
    ASSERT_EQ(LoadSoundFile(tone.c_str()), 0) << "LoadSoundFile(tone)";
    // Handle 0 is the only one loaded, so the rows vary one argument at a time: types 1 and 3 are
    // accepted, 0 and 2 refused, and then handles below, just past and far past the valid one are
    // tried with a good type.
    const struct {
        int handle, type, expected;
    } cases[] = {
        {0, 1, 0},    {0, 3, 0},        {0, 0, -1},
        {0, 2, -1},   {-1, 1, -1},      {1, 1, -1},  // never loaded
        {512, 1, -1}, {1 << 30, 1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaySoundHandle(c.handle, c.type), c.expected)
            << "PlaySoundHandle(" << c.handle << ", " << c.type << ")";
    }
    EXPECT_EQ(PlayWaveFile(tone.c_str(), 2), -1) << "PlayWaveFile(tone, 2)";
    EXPECT_EQ(PlayWaveFile(tone.c_str(), 1), 0) << "PlayWaveFile(tone, 1)";
    // The song itself is well formed, so the type is the only bad argument here.
    EXPECT_EQ(PlayMusicFile(write("song.mid", midiNote(100)).c_str(), 2), -1)
        << "PlayMusicFile(song, 2)";
}

TEST_F(SoundOnDummy, StartsInBurstsAndDeletesWhileTheyPlayAreSafe) {
    // More starts than the audio thread takes in one mix (so some start directly), and deletes
    // racing the mix.
    const std::string tone = write("tone.wav", squareWave(30, 1000));
    for (int round = 0; round < 40; ++round) {
        // Each round ends with DeleteAllSounds, so numbering starts from 0 again; any other value
        // means that the previous round's sounds were kept.
        const int first = LoadSoundFile(tone.c_str());
        const int second = LoadSoundFile(tone.c_str());
        ASSERT_EQ(first, 0) << "LoadSoundFile after DeleteAllSounds, round " << round;
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(PlaySoundHandle(i % 2 == 0 ? first : second, 1), 0)
                << "PlaySoundHandle number " << i << ", round " << round;
        }
        // Type 3 loops, so this sound cannot have run out by itself before the delete.
        ASSERT_EQ(PlayWaveFile(tone.c_str(), 3), 0) << "PlayWaveFile, round " << round;
        // Waits 0, 1 or 2 ms in turn, so that the delete falls at different points of the audio
        // thread's work.
        SDL_Delay(static_cast<Uint32>(round % 3));
        ASSERT_EQ(DeleteAllSounds(), 0) << "DeleteAllSounds, round " << round;
    }
}

// Bad sound files: each gives -1 from LoadSoundFile and PlayWaveFile and a log line naming it.
struct BadFile {
    const char* name;
    Bytes bytes;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its name and not a
// dump of its bytes.
std::ostream& operator<<(std::ostream& out, const BadFile& c) {
    return out << c.name;
}

// Overwrites four bytes at offset `at` of its own copy, little-endian as in RIFF, and leaves the
// caller's file as it was. The file must hold at least `at` + 4 bytes, as nothing here checks it.
Bytes withSize(Bytes file, std::size_t at, std::uint32_t size) {
    const Bytes value = le32(size);
    std::copy(value.begin(), value.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
    return file;
}

// Must stay above kBadWaves: objects in one source file are initialised from top to bottom, and
// the table copies from this one. The size fields sit 4 bytes into each chunk header, hence the
// offsets 16 and 40 used there.
const Bytes kTone = squareWave(20, 1000);  // fmt at 12, data header at 36
const WaveHeader kPcm16{};

// Some entries aim at arithmetic as much as at format. A fmt size of 0xFFFFFFF0 added to its
// body's offset 20 wraps to 4 in 32 bits, so a careless bounds check would accept it. MS ADPCM has
// 7 standard coefficient pairs, numbered 0 to 6, so predictor 7 is the first one outside. Its
// 8-byte mono block has a 7-byte header with two samples and one byte with two more, so it holds 4
// frames, not 100.
const BadFile kBadWaves[] = {
    {"empty", {}},
    {"RIFF header only", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    {"not WAVE but a MIDI file", midiNote(100)},
    {"RIFF of another form", withSize({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, 4, 4)},
    {"truncated: RIFF size past the end", Bytes(kTone.begin(), kTone.end() - 100)},
    {"data chunk size past the end", withSize(kTone, 40, 0x7FFFFFF0)},
    {"fmt chunk size past the end", withSize(kTone, 16, 0xFFFFFFF0)},
    {"zero channels", waveFile({1, 0, 44100, 2, 16}, {0, 0})},
    {"nine channels", waveFile({1, 9, 44100, 18, 16}, Bytes(18, 0))},
    {"rate 0", waveFile({1, 1, 0, 2, 16}, {0, 0})},
    {"rate 100 MHz", waveFile({1, 1, 100000000, 2, 16}, {0, 0})},
    {"12 bits", waveFile({1, 1, 44100, 2, 12}, {0, 0})},
    {"65535 bits", waveFile({1, 1, 44100, 2, 65535}, {0, 0})},
    {"block align 0", waveFile({1, 1, 44100, 0, 16}, {0, 0})},
    {"block align too small", waveFile({1, 2, 44100, 2, 16}, {0, 0, 0, 0})},
    {"data before fmt", riffWave([] {
         // Put together by hand because waveFile writes fmt first. Both chunks are valid, so only
         // their order is wrong.
         Bytes chunks = chunk("data", {0, 0});
         const Bytes format = fmtChunk(kPcm16);
         chunks.insert(chunks.end(), format.begin(), format.end());
         return chunks;
     }())},
    {"no data chunk", riffWave(fmtChunk(kPcm16))},
    {"no samples", waveFile(kPcm16, {})},
    {"fmt chunk too short", riffWave(chunk("fmt ", {1, 0, 1, 0}))},
    {"unknown format tag", waveFile({0x55, 1, 44100, 1, 8}, {0, 0})},
    {"extensible with an unknown GUID",
     waveFile({0xFFFE, 1, 44100, 2, 16, Bytes(22, 0x11)}, {0, 0})},
    {"IMA ADPCM of 3 bits", waveFile({0x11, 1, 22050, 256, 3}, Bytes(256, 0))},
    {"IMA ADPCM block smaller than its header", waveFile({0x11, 2, 22050, 8, 4}, Bytes(8, 0))},
    {"MS ADPCM predictor past the table",
     waveFile({2, 1, 22050, 8, 4}, {7, 16, 0, 0, 0, 0, 0, 0x11})},
    {"MS ADPCM samples per block beyond the block",
     waveFile({2, 1, 22050, 8, 4, le16(100)}, Bytes(8, 0))},
};

// Each parameter gets a new fixture, and with it a fresh folder, log and audio start, so one bad
// file cannot affect the next case.
class BadWaveFile : public SoundOnDummy, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadWaveFile, GivesMinusOneAndALogLine) {
    const std::string path = write("bad.dat", GetParam().bytes);
    EXPECT_EQ(LoadSoundFile(path.c_str()), -1) << "LoadSoundFile(" << GetParam().name << ")";
    EXPECT_EQ(PlayWaveFile(path.c_str(), 1), -1) << "PlayWaveFile(" << GetParam().name << ")";
    const std::string text = log();
    // The second search starts just after the first hit, so the path must occur at least twice in
    // the log, which was read after both calls.
    const auto first = text.find(path);
    ASSERT_NE(first, std::string::npos) << GetParam().name << ": no log line:\n" << text;
    EXPECT_NE(text.find(path, first + 1), std::string::npos)
        << GetParam().name << ": a log line for each of the two calls:\n"
        << text;
}

INSTANTIATE_TEST_SUITE_P(Table, BadWaveFile, ::testing::ValuesIn(kBadWaves));

TEST_F(SoundOnDummy, MissingPathsGiveMinusOneAndALogLine) {
    // The second path is the folder itself: it exists, but it is not a file that can be read as a
    // sound.
    for (const std::string& path : {folder.file("missing.wav"), folder.path()}) {
        EXPECT_EQ(LoadSoundFile(path.c_str()), -1) << "LoadSoundFile(" << path << ")";
        EXPECT_EQ(PlayMusicFile(path.c_str(), 3), -1) << "PlayMusicFile(" << path << ")";
        EXPECT_NE(log().find(path), std::string::npos) << "log names " << path << ":\n" << log();
    }
    EXPECT_EQ(LoadSoundFile(nullptr), -1) << "LoadSoundFile(nullptr)";
}

// A sound file replaced by a FIFO must not hold the game. Should a load block anyway, the test
// opens the FIFO's other end, so that the load ends and the test fails instead of hanging.
TEST_F(SoundOnDummy, AFifoIsNoSoundAndDoesNotBlock) {
    const std::string fifo = folder.file("fifo.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << "mkfifo";
    const struct {
        const char* what;
        std::function<int()> load;
    } cases[] = {
        {"LoadSoundFile", [&] { return LoadSoundFile(fifo.c_str()); }},
        {"PlayWaveFile", [&] { return PlayWaveFile(fifo.c_str(), 1); }},
        {"PlayMusicFile", [&] { return PlayMusicFile(fifo.c_str(), 3); }},
    };
    for (const auto& c : cases) {
        // The async policy gives the load a thread of its own. With a deferred one wait_for would
        // never report a timeout, and the load would run inside get() and could hang the test.
        auto result = std::async(std::launch::async, c.load);
        const bool blocked =
            result.wait_for(std::chrono::seconds(10)) == std::future_status::timeout;
        // Opening the write end releases a reader stuck in open(), and closing it at once gives
        // that reader end of file. Without this, get() below would wait for ever.
        if (blocked) ::close(::open(fifo.c_str(), O_WRONLY));
        EXPECT_FALSE(blocked) << c.what << " of a FIFO waited for a writer";
        EXPECT_EQ(result.get(), -1) << c.what << " of a FIFO";
    }
}

// `header` is the six bytes after the fixed length: format, number of tracks and division, each
// two bytes with the high one first. 0x01, 0xE0 is a division of 480.
Bytes midiWithHeader(std::initializer_list<std::uint8_t> header, const Bytes& rest) {
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
    out.insert(out.end(), header);
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}
// Skips the 8-byte chunk header and its 6-byte body, so what remains is a complete MTrk chunk that
// can follow any other header. It must be defined before kBadSongs, which copies it during
// initialisation.
const Bytes kGoodTrack = [] {
    const Bytes song = midiNote(100);
    return Bytes(song.begin() + 14, song.end());  // after MThd
}();

// The hand-written tracks state their true length, so the fault lies in the events. The note on
// ends before its velocity, the meta event announces 0x40 bytes where none are left, and the
// five-byte delta is one byte longer than MIDI allows.
const BadFile kBadSongs[] = {
    {"empty", {}},
    {"a WAVE file", squareWave(20, 1000)},
    {"MThd cut short", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0}},
    {"MThd length past the end", withSize(midiNote(100), 4, 0x01000000)},
    {"no tracks", midiWithHeader({0, 0, 0, 0, 0x01, 0xE0}, {})},
    {"format 3", midiWithHeader({0, 3, 0, 1, 0x01, 0xE0}, kGoodTrack)},
    {"division 0", midiWithHeader({0, 0, 0, 1, 0, 0}, kGoodTrack)},
    {"track length past the end",
     [] {
         Bytes song = midiNote(100);
         // Offset 18 is 14 bytes of MThd plus the 4 of "MTrk": the high byte of the big-endian
         // track length, which becomes more than 2 billion.
         song[18] = 0x7F;
         return song;
     }()},
    {"fewer tracks than announced", midiWithHeader({0, 1, 0, 2, 0x01, 0xE0}, kGoodTrack)},
    {"event cut short",
     midiWithHeader({0, 0, 0, 1, 0x01, 0xE0}, {'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 0x90, 60})},
    {"data byte without status",
     midiWithHeader({0, 0, 0, 1, 0x01, 0xE0}, {'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x00, 60, 100})},
    {"meta length past its track",
     midiWithHeader({0, 0, 0, 1, 0x01, 0xE0},
                    {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x01, 0x40})},
    {"delta of five bytes",
     midiWithHeader({0, 0, 0, 1, 0x01, 0xE0}, {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0x81, 0x81, 0x81,
                                               0x81, 0x01, 0xFF, 0x2F, 0x00, 0x00})},
};

class BadSongFile : public SoundOnDummy, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadSongFile, GivesMinusOneAndALogLine) {
    const std::string path = write("bad.dat", GetParam().bytes);
    EXPECT_EQ(PlayMusicFile(path.c_str(), 3), -1) << "PlayMusicFile(" << GetParam().name << ")";
    EXPECT_NE(log().find(path), std::string::npos) << GetParam().name << ": no log line:\n"
                                                   << log();
}

INSTANTIATE_TEST_SUITE_P(Table, BadSongFile, ::testing::ValuesIn(kBadSongs));

TEST_F(SoundOnDummy, MusicWithoutASoundFontGivesMinusOneAndSaysWhy) {
    // Set after the audio has started, and unset again between the two plays. The second play can
    // succeed only if the soundfont is looked for again, so neither the start nor a failed attempt
    // may fix the answer.
    setenv("SDL_SOUNDFONTS", folder.file("missing.sf2").c_str(), 1);
    const std::string song = write("song.mid", midiNote(100));
    EXPECT_EQ(PlayMusicFile(song.c_str(), 3), -1) << "PlayMusicFile with no readable soundfont";
    EXPECT_NE(log().find("SDL_SOUNDFONTS"), std::string::npos) << "log gives the reason:\n"
                                                               << log();
    // Also keeps the missing path from reaching later tests in this process. The play that follows
    // needs a soundfont installed on the system.
    unsetenv("SDL_SOUNDFONTS");
    EXPECT_EQ(PlayMusicFile(song.c_str(), 3), 0) << "PlayMusicFile with the system's soundfont";
    EXPECT_NE(log().find("Music: soundfont "), std::string::npos) << "log names the soundfont:\n"
                                                                  << log();
}

class SoundWithoutDevice : public SoundOn {
   protected:
    // SDL has no driver of this name, so opening audio fails. start() does not check for that, and
    // the test goes on with the kit in that state.
    void SetUp() override { start("no-such-driver"); }
};

TEST_F(SoundWithoutDevice, EveryOperationGivesMinusOneAndTheLogSaysSo) {
    // Both files are well formed, so the -1 results below cannot be blamed on their contents.
    const std::string tone = write("tone.wav", squareWave(50, 1000));
    const std::string song = write("song.mid", midiNote(100));
    EXPECT_EQ(LoadSoundFile(tone.c_str()), -1) << "LoadSoundFile(good file)";
    EXPECT_EQ(PlaySoundHandle(0, 1), -1) << "PlaySoundHandle(0, 1)";
    EXPECT_EQ(PlayWaveFile(tone.c_str(), 1), -1) << "PlayWaveFile(good file, 1)";
    EXPECT_EQ(PlayMusicFile(song.c_str(), 3), -1) << "PlayMusicFile(good file, 3)";
    EXPECT_EQ(DeleteAllSounds(), -1) << "DeleteAllSounds()";
    EXPECT_NE(log().find("no audio device"), std::string::npos) << "log:\n" << log();
    // TearDown adds a third call, so stopping must be harmless both when audio never started and
    // when it is already stopped.
    kit::audioStop();
    kit::audioStop();  // twice, as a window close after ShutdownKit would
}

}  // namespace
}  // namespace soundtest
