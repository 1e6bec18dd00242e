// Whole runs from WinMain to its return: start-up, the quit path, a lost game followed by a
// second game, and Esc during play, each as its calls and the files it leaves.
#include "tests/game/game_fixture.h"

#include <algorithm>

namespace {

// The present cap is the only limit on a run, because WinMain loops until Esc ends it. Each test
// must therefore script an Esc, or make the start fail, and a script that misses its moment shows
// up as a failed test.
class ProgramTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        testkit::StopAtPresent(200000);  // a run that never ends fails instead of hanging
    }
};

// Builds a call that carries a text as well as numbers, in the same string form that Described()
// gives for recorded calls, so expected and recorded lists compare string by string.
std::string WithText(const std::string& name, const std::string& text, std::vector<int> args = {}) {
    return testkit::Describe(testkit::Call{name, std::move(args), text});
}

// The list is exact and ordered, 40 calls in all. The order matters beyond this comparison, since
// image and sound handles are handed out in load order. 1.dat is loaded twice, once whole and once
// cut into 2 by 2 pieces of 320 by 240, which together make up the 640 by 480 screen.
std::vector<std::string> StartUpCalls() {
    std::vector<std::string> calls = {
        Call("SetScreenMode", {640, 480, 16}),
        WithText("SetWindowCaption", "Quenloft"),
        Call("InitializeKit"),
        Call("PumpMessages"),
        Call("SetDrawScreen", {-2}),
        Call("SetDrawScreen", {-2}),
        Call("SetDrawScreen", {-2}),
        Call("SetTransColor", {255, 0, 255}),
        Call("PumpMessages"),
        WithText("LoadGraph", "./data/1.dat"),
        WithText("LoadDivGraph", "./data/1.dat", {4, 2, 2, 320, 240})};
    // Twelve single images. After the five handles taken by 1.dat (0 whole, 1 to 4 for the pieces)
    // they get handles 5 to 16.
    for (int n = 2; n <= 13; n++)
        calls.push_back(WithText("LoadGraph", "./data/" + std::to_string(n) + ".dat"));
    // One file gives sixteen cells, 4 across and 4 down, each 16 by 25 pixels, and so takes
    // sixteen handles, 17 to 32.
    calls.push_back(WithText("LoadDivGraph", "./data/14.dat", {16, 4, 4, 16, 25}));
    for (int n = 15; n <= 26; n++)
        calls.push_back(WithText("LoadGraph", "./data/" + std::to_string(n) + ".dat"));
    for (int n = 27; n <= 29; n++)
        calls.push_back(WithText("LoadSoundFile", "./data/" + std::to_string(n) + ".dat"));
    calls.push_back(WithText("PlayMusicFile", "./data/30.dat", {3}));
    return calls;
}

// The last three calls of a run that ends through Esc. Tests append them to the calls expected
// just before, so the slice taken from the end of the record must be three longer than those
// calls.
const std::vector<std::string> QuitPathCalls = {Call("DeleteAllGraph"), Call("DeleteAllSounds"),
                                                Call("ShutdownKit")};

// A failed InitializeKit must end the run before anything is loaded, read or cleaned up. The log
// written beforehand has to survive, since only the quit path removes it.
TEST_F(ProgramTest, FailedKitStartReturnsMinusOneAtOnce) {
    WriteText("AppLog.txt", "kit report");
    testkit::FailInitialize();
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), -1) << "WinMain with InitializeKit failing";
    std::vector<std::string> expected = {Call("SetScreenMode", {640, 480, 16}),
                                         WithText("SetWindowCaption", "Quenloft"),
                                         Call("InitializeKit")};
    EXPECT_EQ(Described(), expected) << "no call after the failed start:\n" << DescribeFrom(0);
    EXPECT_EQ(ReadText("AppLog.txt"), "kit report") << "the kit's log stays";
    // LoadRanking creates a missing file when it opens it, so the absence of file 33 proves that
    // it never ran.
    EXPECT_FALSE(std::filesystem::exists(RankingPath[0])) << "the ranking is not read";
}

// The shortest complete run: start-up, opening, one menu pass, quit. It pins the order of the quit
// path by looking at the disk from inside the kit calls, because the state after WinMain returns
// cannot show what happened first.
TEST_F(ProgramTest, QuitAtTheFirstTitle) {
    WriteText("AppLog.txt", "kit report");
    // A text that differs from its saved form. If file 33 later holds 42, it was rewritten from
    // the parsed value and not merely left alone.
    WriteText(RankingPath[0], "  +0042abc");
    WriteText(RankingPath[5], "-40");
    testkit::HoldKeys(15, 100000, {KeyEsc});  // the first menu pass
    // What the files and streams hold as the quit path reaches each kit call.
    std::vector<std::string> seen;
    testkit::SetCallHook([&](long, const testkit::Call& call) {
        if (call.name != "DeleteAllGraph" && call.name != "DeleteAllSounds" &&
            call.name != "ShutdownKit") {
            return;
        }
        int held = 0;
        // Counts the ranking streams still open. A null entry means closed or never opened, so the
        // count goes from 10 to 0 once CloseRanking has run.
        for (FILE* stream : RankingFile) held += stream != nullptr;
        seen.push_back(call.name + ": file 33 \"" + ReadText(RankingPath[0]) + "\", " +
                       std::to_string(held) + " streams, log " +
                       (std::filesystem::exists("AppLog.txt") ? "there" : "gone"));
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0) << "WinMain after a quit";
    // The first line already shows 42, so the save precedes DeleteAllGraph. The streams drop to 0
    // between DeleteAllSounds and ShutdownKit. The log still exists at ShutdownKit and is gone
    // after the return, so its removal comes after the shutdown.
    const std::vector<std::string> expectedSeen = {
        "DeleteAllGraph: file 33 \"42\", 10 streams, log there",
        "DeleteAllSounds: file 33 \"42\", 10 streams, log there",
        "ShutdownKit: file 33 \"42\", 0 streams, log there"};
    EXPECT_EQ(seen, expectedSeen)
        << "the quit path saves first, closes the ranking before the shutdown, removes the "
           "log last";

    std::vector<std::string> all = Described();
    std::vector<std::string> startUp = StartUpCalls();
    // Must be an ASSERT: the slices below do iterator arithmetic on the record, which would run
    // out of range if the run had made fewer calls.
    ASSERT_GE(all.size(), startUp.size() + 3) << "calls of the run";
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + startUp.size()), startUp)
        << "the start-up calls:\n"
        << DescribeFrom(0);
    // Esc is the last key a menu pass reads, and the pass still presents its picture before the
    // quit path begins. With the three quit calls that makes the five compared below.
    std::vector<std::string> tail = {Call("IsKeyDown", {KeyEsc}), Call("PresentScreen")};
    Append(tail, QuitPathCalls);
    EXPECT_EQ(std::vector<std::string>(all.end() - 5, all.end()), tail)
        << "the menu pass with Esc, then straight to the quit path:\n"
        << DescribeFrom(0);
    // The opening makes 15 presents, so the first menu pass runs while the count is 15 and its own
    // present makes it 16. The key scripts in the other tests build on the same 15.
    EXPECT_EQ(testkit::Presents(), 16) << "the opening and one menu pass, no start sequence";
    EXPECT_TRUE(testkit::CallsNamed("PlayWaveFile").empty()) << "no start sequence";
    EXPECT_TRUE(testkit::CallsNamed("RandomUpTo").empty()) << "no frame of play";

    EXPECT_FALSE(std::filesystem::exists("AppLog.txt")) << "the kit's log is removed";
    EXPECT_EQ(ReadText(RankingPath[0]), "42") << "file 33 rewritten from the value read";
    EXPECT_EQ(ReadText(RankingPath[5]), "-40") << "file 38 rewritten unchanged";
    EXPECT_EQ(ReadText(RankingPath[9]), "0") << "a missing file 42 is written as 0";
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(RankingFile[k], nullptr) << "ranking stream " << k << " closed at quit";
    }
}

// Image handles count up from 0 in load order, and a failed load gives -1 without using up a
// number. With 15.dat missing, 16.dat takes 33, right after the player's last cell at 32, and the
// eleven files 16.dat to 26.dat end at 43. Sounds have their own count from 0: 27.dat gets 0, the
// missing 28.dat gets -1 and 29.dat gets 1.
TEST_F(ProgramTest, HandlesComeInCreationOrderAndMissingFilesGiveMinusOne) {
    testkit::MarkMissing("./data/15.dat");
    testkit::MarkMissing("./data/28.dat");
    testkit::HoldKeys(15, 100000, {KeyEsc});
    WinMain(nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(BackGraph, 0) << "BackGraph is the first image";
    EXPECT_EQ(BackPieceGraph[3], 4) << "the fourth quarter";
    EXPECT_EQ(PlayerGraph[0], 17) << "the player's first cell";
    EXPECT_EQ(PlayerGraph[15], 32) << "the player's last cell";
    EXPECT_EQ(EnemyGraph, -1) << "a missing ./data/15.dat leaves -1";
    EXPECT_EQ(BossGraph, 33) << "the next image takes the next handle";
    EXPECT_EQ(StartGraph, 43) << "the last image";
    EXPECT_EQ(KillSound, 0) << "the first sound";
    EXPECT_EQ(ShotSound, -1) << "a missing ./data/28.dat leaves -1";
    EXPECT_EQ(HitSound, 1) << "the next sound";
}

// Leaving with Esc must not enter the game in the ranking. The negative table makes an entry
// visible: the game has reached the high score of -1, so calling UpdateRanking would put its peak
// on top and push -10 out of the last file.
TEST_F(ProgramTest, EscDuringPlayQuitsWithoutEnteringTheGame) {
    WriteRanking({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10});
    // Z in the first menu pass; after the start sequence's 30 presents, five frames, then Esc.
    testkit::HoldKeys(15, 16, {KeyZ});
    // 16 presents for the opening and one menu pass, 30 for the start sequence and 5 frames give
    // 51, the count from which Esc is held.
    testkit::HoldKeys(16 + 30 + 5, 200000, {KeyEsc});
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0) << "WinMain after Esc in play";
    EXPECT_EQ(testkit::CallsNamed("RandomUpTo").size() >= 5, true) << "frames were played";
    EXPECT_EQ(HiScoreReached, 1) << "the game reached the high score of -1";
    std::vector<std::string> all = Described();
    // In play, Esc is read after the present and the clear, whereas a menu pass reads it before
    // its present. That is why this tail has three calls ahead of the quit path and the slice
    // takes six.
    std::vector<std::string> tail = {Call("PresentScreen"), Call("ClearDrawScreen"),
                                     Call("IsKeyDown", {KeyEsc})};
    Append(tail, QuitPathCalls);
    EXPECT_EQ(std::vector<std::string>(all.end() - 6, all.end()), tail)
        << "after the Esc frame no further frame starts:\n"
        << DescribeFrom(all.size() - 20);
    EXPECT_EQ(testkit::Presents(), 16 + 30 + 5) << "presents: title, start sequence, 5 frames";
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(-1 - k))
            << RankingPath[k] << " holds the ranking as it was before the game";
    }
}

// A lost game goes back to the title inside the same WinMain, so globals survive from one game to
// the next. The test checks that play state is reset, that loading and music are not repeated, and
// that the lost game reaches the files.
TEST_F(ProgramTest, LostGameThenASecondGameThenQuit) {
    testkit::SetSeed(20240601);
    // The figure stands still until the chasing enemy has taken its three lives. Each title
    // starts a game with Z; the second game is left with Esc after 100 frames.
    int gameOvers = 0;
    int overAt = 0;
    int firstPeak = 0;
    int menuAt = 15;
    int secondGameStarts = 0;
    bool secondGameFresh = false;
    std::vector<std::string> afterGameOver;
    testkit::SetCallHook([&](long, const testkit::Call& call) {
        // The wait of 2000 marks the game-over hold; the opening waits 1000. HiScore has to be
        // taken here, because the LoadRanking that follows overwrites it from file 33.
        if (call.name == "WaitMilliseconds" && call.args[0] == 2000) {
            gameOvers++;
            overAt = testkit::Presents();
            menuAt = overAt + 15;
            firstPeak = HiScore;
        }
        // The increment comes last in the condition, so only wave files played after the first
        // game over are counted, and the state is captured at the first of them, before any frame
        // of the second game can change it.
        if (call.name == "PlayWaveFile" && gameOvers == 1 && secondGameStarts++ == 0) {
            bool freeSlots = true;
            for (int i = 0; i < 10; i++) {
                freeSlots &= BulletDir[i] == BulletFree && BulletX[i] == OffScreenPos &&
                             BulletY[i] == OffScreenPos;
            }
            secondGameFresh = PlayerX == 29 && PlayerY == 29 && PlayerCell == 9 &&
                              Facing == DirDown && Lives == 3 && Score == 0 && Kills == 0 &&
                              Level == 1 && Speed == 1 && EnemyState == 3 && BossActive == 0 &&
                              BulletsActive == 0 && BulletCount == 0 && BulletsFreed == 0 &&
                              ShotActive == 0 && HiScoreReached == 0 && freeSlots;
        }
    });
    // The script reads menuAt by reference, so Z moves to the second title once the hook has
    // updated it. The gameOvers test is needed for Esc: with menuAt still 15, Esc would otherwise
    // fire at present 146 and end the first game before it is lost.
    testkit::SetKeyScript([&](int presents, int code) {
        if (code == KeyZ) return presents == menuAt;
        if (code == KeyEsc) return gameOvers == 1 && presents >= menuAt + 1 + 30 + 100;
        return false;
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0) << "WinMain after two games";
    EXPECT_EQ(gameOvers, 1) << "the first game is lost, the second left with Esc";
    EXPECT_TRUE(secondGameFresh) << "the second game starts from the play state's start values";
    EXPECT_EQ(testkit::CallsNamed("PlayMusicFile").size(), 1u) << "the music starts once";
    // Each start sequence plays four wave files, so eight means two sequences.
    EXPECT_EQ(testkit::CallsNamed("PlayWaveFile").size(), 8u) << "two start sequences";

    // Between the two games: the hold, the reset, a new reading and the whole opening again.
    std::vector<std::string> all = Described();
    auto hold = std::find(all.begin(), all.end(), Call("WaitMilliseconds", {2000}));
    // Stops the test if the hold was never recorded, since hold + 7 would then point past the end.
    ASSERT_NE(hold, all.end()) << "the game-over hold";
    std::vector<std::string> expected = {Call("WaitMilliseconds", {2000}),
                                         Call("ClearDrawTarget"),
                                         Call("PumpMessages"),
                                         Call("PumpMessages"),
                                         Call("PumpMessages"),
                                         Call("ClearDrawScreen"),
                                         Call("WaitMilliseconds", {1000})};
    EXPECT_EQ(std::vector<std::string>(hold, hold + 7), expected)
        << "after the game-over hold: WinMain's and LoadRanking's pumps, then the opening";

    EXPECT_EQ(ReadText(RankingPath[0]), std::to_string(firstPeak))
        << "file 33 holds the lost game's peak score";
    // The run began without ranking files, so all ten places were 0. The peak pushed nine zeros
    // down, and the second game, left with Esc, added nothing.
    for (int k = 1; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), "0") << RankingPath[k] << " after the first game";
    }
    EXPECT_EQ(Ranking[0], firstPeak) << "the ranking read back after the lost game";
}

// The menu's cursor position, blink and key lock-outs must not carry over from one title to the
// next. The first title therefore leaves them changed, and the second is watched during its only
// pass.
TEST_F(ProgramTest, EveryTitleStartsItsMenuAfreshAndALostGameIsEntered) {
    testkit::SetSeed(20240601);  // standing still, the figure loses this game
    WriteRanking({-1, -2, -3, -4, -5, -6, -7, -8, -9, -10});
    // First title: Up, then Down (the cursor is back on the start entry, Down locked out),
    // then Z in pass 45 (the cursor showing). The second title starts at once with Z; the
    // second game is left with Esc after ten frames.
    int gameOvers = 0;
    int overAt = 0;
    int lostPeak = 0;
    bool inSecondTitle = false;
    std::vector<int> secondTitleReads;
    int secondTitleCursors = 0;
    std::vector<int> rankingAtSecondStart;
    testkit::SetCallHook([&](long, const testkit::Call& call) {
        if (call.name == "WaitMilliseconds" && call.args[0] == 2000) {
            gameOvers++;
            overAt = testkit::Presents();
            lostPeak = HiScore;
            inSecondTitle = true;
        }
        // The second start sequence closes the watched stretch. By then LoadRanking has run again,
        // so this copy shows what was read back from the files, not what UpdateRanking left in
        // memory.
        if (call.name == "PlayWaveFile" && inSecondTitle) {
            inSecondTitle = false;
            rankingAtSecondStart.assign(Ranking, Ranking + 10);
        }
        if (!inSecondTitle) return;
        if (call.name == "IsKeyDown") secondTitleReads.push_back(call.args[0]);
        if (call.name == "DrawGraph" && call.args[2] == CursorGraph) secondTitleCursors++;
    });
    // In the first title, pass n runs at present 14 + n, so 15 + 44 = 59 is pass 45. After the
    // game over, counting restarts from overAt: 15 presents of opening, 1 menu pass, 30 of start
    // sequence and 10 frames put Esc at overAt + 56.
    testkit::SetKeyScript([&](int presents, int code) {
        if (gameOvers == 0) {
            return (code == KeyUp && presents == 15) || (code == KeyDown && presents == 16) ||
                   (code == KeyZ && presents == 15 + 44);
        }
        if (code == KeyZ) return presents == overAt + 15;
        return code == KeyEsc && presents >= overAt + 15 + 1 + 30 + 10;
    });
    EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0) << "WinMain after two games";
    ASSERT_EQ(gameOvers, 1) << "the first game is lost, the second left with Esc";

    EXPECT_EQ(secondTitleReads, (std::vector<int>{KeyDown, KeyUp, KeyZ, KeyEsc}))
        << "the second title runs one menu pass with both lock-outs at 0";
    EXPECT_EQ(secondTitleCursors, 0) << "the second title's first pass hides the cursor";

    // The peak goes in at the top, the nine best old values move down one place and -10 drops out.
    // The files must still hold this after the second game.
    std::vector<int> entered = {lostPeak, -1, -2, -3, -4, -5, -6, -7, -8, -9};
    EXPECT_EQ(rankingAtSecondStart, entered)
        << "the lost game's peak heads the ranking read back before the second game";
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(entered[k]))
            << RankingPath[k] << " at the end: the lost game in, the game left with Esc not";
    }
}

}  // namespace
