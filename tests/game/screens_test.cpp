// The opening, the title menu, the ranking screen and the start sequence, by their calls:
// what is drawn in which order, how many presents and waits, and how keys act on the menu.
#include "tests/game/game_fixture.h"

namespace {

// Each test sets up keys and game state, runs one screen function, and then compares the testkit's
// call log with an expected sequence or count. Time is measured in presents: held keys are given
// as ranges of present counts, and a menu pass is numbered from the presents made so far. The
// helpers below only read the log, so they must be used after the run and before the next
// testkit::Reset.
class ScreensTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        AssignHandles();
        testkit::StopAtPresent(100000);  // a menu that never ends fails instead of hanging
    }
    // Counts only waits of exactly this length. The opening itself makes one 100 ms wait, after
    // its title picture, so tests that count menu moves subtract 1 from Waits(100).
    static int Waits(int ms) {
        int count = 0;
        for (const auto& call : testkit::CallsNamed("WaitMilliseconds"))
            count += call.args[0] == ms;
        return count;
    }
    static int CountOf(const std::string& description) {
        int count = 0;
        for (const auto& line : Described()) count += line == description;
        return count;
    }
};

// The opening presents 15 pictures before the first menu pass reads a key.
const int OpeningPresents = 15;

// The five draws in their fixed order. They are expected at the end of the opening, in the menu
// pass checked below and again after the ranking screen, so a change here alters all those
// sequences.
std::vector<std::string> TitlePicture() {
    return {Draw(0, 0, BackGraph), Draw(0, 0, TitleGraph), Draw(91, 285, MenuStartGraph),
            Draw(47, 345, MenuRankingGraph), Draw(119, 405, MenuQuitGraph)};
}

TEST_F(ScreensTest, OpeningDrawsItsFifteenStepsInOrder) {
    testkit::HoldKeys(0, 1000, {KeyZ});  // held all along: read only from the first pass
    RunTitle();
    std::vector<std::string> expected = {Call("PumpMessages"), Call("ClearDrawScreen"),
                                         Call("WaitMilliseconds", {1000})};
    // Each row holds x, y pairs for the top-left, top-right, bottom-left and bottom-right piece.
    // From row to row the pieces close in by 80 across and 60 down: the first goes from (-240,
    // -180) over (-160, -120) to (-80, -60).
    const int slide[3][8] = {{-240, -180, 560, -180, -240, 420, 560, 420},
                             {-160, -120, 480, -120, -160, 360, 480, 360},
                             {-80, -60, 400, -60, -80, 300, 400, 300}};
    for (const auto& step : slide) {
        // Piece q takes its x from step[2q] and its y from step[2q + 1], so q = 2 in the first row
        // is drawn at (-240, 420).
        for (int q = 0; q < 4; q++)
            expected.push_back(Draw(step[2 * q], step[2 * q + 1], BackPieceGraph[q]));
        // The clear comes after the wait, since clearing first would be part of the next picture.
        // Each step therefore starts on an empty draw screen.
        Append(expected,
               {Call("PresentScreen"), Call("WaitMilliseconds", {80}), Call("ClearDrawScreen")});
    }
    Append(expected, {Draw(0, 0, BackGraph), Call("PresentScreen"),
                      Call("WaitMilliseconds", {1500}), Call("ClearDrawScreen")});
    // The frames run up to 4 and back to 0. They take 80 ms each on the way up, 1000 ms at the
    // peak and 30 ms each on the way down, so frames and waits must stay paired by index.
    const int frames[9] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
    const int waits[9] = {80, 80, 80, 80, 1000, 30, 30, 30, 30};
    for (int i = 0; i < 9; i++) {
        Append(expected,
               {Draw(0, 0, BackGraph), Draw(0, 0, OpeningGraph[frames[i]]), Call("PresentScreen"),
                Call("WaitMilliseconds", {waits[i]}), Call("ClearDrawScreen")});
    }
    // No clear is expected between this picture and the full title picture that follows. The next
    // clear belongs to the first menu pass.
    Append(expected, {Draw(0, 0, BackGraph), Draw(0, 0, TitleGraph), Call("PresentScreen"),
                      Call("WaitMilliseconds", {1000})});
    Append(expected, TitlePicture());
    Append(expected, {Call("PresentScreen"), Call("WaitMilliseconds", {100})});
    // The first menu pass: Z on the start entry ends the menu at once.
    Append(expected, {Call("PumpMessages"), Call("ClearDrawScreen")});
    Append(expected, TitlePicture());
    // Down, Up, Z and Esc are asked in this order, and Esc is still asked after Z has ended the
    // menu. The pass also presents once more before it returns.
    Append(expected,
           {Call("IsKeyDown", {KeyDown}), Call("IsKeyDown", {KeyUp}), Call("IsKeyDown", {KeyZ}),
            Call("IsKeyDown", {KeyEsc}), Call("PresentScreen")});
    EXPECT_EQ(Described(), expected) << "RunTitle with Z held:\n" << DescribeFrom(0);
    // The 15 are 3 slides, 1 whole background, 9 opening frames, the title alone and the title
    // with its entries.
    EXPECT_EQ(testkit::Presents(), OpeningPresents + 1) << "15 opening presents and one pass";
    EXPECT_EQ(QuitRequested, 0) << "Z on the start entry does not quit";
    EXPECT_EQ(MenuDone, 1) << "the menu is done";
}

// One row of the key table: what is held in the first pass and what must be true once RunTitle
// returns.
struct MenuCase {
    const char* name;
    std::vector<int> keys;  // held in the first menu pass only
    int quit;               // QuitRequested after the first pass's keys (Esc ends later ones)
    // Compared with the number of WaitForKeyPress calls, so it is 0 or 1.
    int rankingShown;
    // Menu entries count from 0 for start, 1 for ranking and 2 for quit.
    int cursor;
    int arrowWaits;
};

TEST_F(ScreensTest, FirstMenuPassKeyCombinations) {
    // Arrows act before Z within the same pass, so Z applies to the entry just reached: Down and Z
    // opens the ranking, while Up and Z wraps from 0 to 2 and quits. Down and Up cancel out but
    // still cost two waits.
    const MenuCase cases[] = {
        {"Z", {KeyZ}, 0, 0, 0, 0},
        {"Esc", {KeyEsc}, 1, 0, 0, 0},
        {"Z and Esc", {KeyZ, KeyEsc}, 1, 0, 0, 0},
        {"Down", {KeyDown}, 1, 0, 1, 1},
        {"Up", {KeyUp}, 1, 0, 2, 1},
        {"Down and Up", {KeyDown, KeyUp}, 1, 0, 0, 2},
        {"Down and Z", {KeyDown, KeyZ}, 1, 1, 1, 1},
        {"Up and Z", {KeyUp, KeyZ}, 1, 0, 2, 1},
    };
    for (const MenuCase& c : cases) {
        // The cases share one test body, so log, menu state and QuitRequested are reset for each.
        // The present limit is set again after the reset to keep the guard against an endless
        // menu.
        testkit::Reset();
        testkit::StopAtPresent(100000);
        ResetMenuState();
        QuitRequested = 0;
        // A key range includes its first present count and excludes its last. The first pass reads
        // its keys with 15 presents made, so 15 to 16 covers that pass alone.
        testkit::HoldKeys(OpeningPresents, OpeningPresents + 1, c.keys);
        // Any menu still open after its first pass is left with Esc two passes later.
        testkit::HoldKeys(OpeningPresents + 4, 100000, {KeyEsc});
        RunTitle();
        EXPECT_EQ(QuitRequested, c.quit) << "first menu pass with " << c.name << ": quit";
        EXPECT_EQ(testkit::CallsNamed("WaitForKeyPress").size(), size_t(c.rankingShown))
            << "first menu pass with " << c.name << ": ranking screen shown";
        EXPECT_EQ(MenuCursor, c.cursor) << "first menu pass with " << c.name << ": cursor";
        // Takes off the opening's own 100 ms wait and the one made on leaving the ranking screen.
        // Down and Z gives 3 such waits, less 1 and less 1, which leaves the single arrow move.
        EXPECT_EQ(Waits(100) - 1 - c.rankingShown, c.arrowWaits)
            << "first menu pass with " << c.name << ": 100 ms waits of arrow presses";
    }
}

// After a press the key is not even asked for until its lock-out has run down, so the passes in
// which IsKeyDown is called for it show the repeat rate directly. The next read after pass 99
// would be pass 148, beyond the 100 held.
TEST_F(ScreensTest, HeldArrowRepeatsEveryFortyNinePasses) {
    const int passes = 100;
    for (int key : {KeyDown, KeyUp}) {
        testkit::Reset();
        testkit::StopAtPresent(100000);
        ResetMenuState();
        QuitRequested = 0;
        testkit::HoldKeys(OpeningPresents, OpeningPresents + passes, {key});
        testkit::HoldKeys(OpeningPresents + passes, 100000, {KeyEsc});
        std::vector<int> readIn;  // the passes in which the key is read
        // The pass number has to be worked out while the call happens, from the presents made so
        // far: with 15 presents done the pass is 15 - 15 + 1 = 1.
        testkit::SetCallHook([&](long, const testkit::Call& call) {
            if (call.name == "IsKeyDown" && call.args[0] == key) {
                readIn.push_back(testkit::Presents() - OpeningPresents + 1);
            }
        });
        RunTitle();
        const char* name = key == KeyDown ? "Down" : "Up";
        EXPECT_EQ(readIn, (std::vector<int>{1, 50, 99}))
            << name << " held for 100 passes is read only while its lock-out is 0";
        EXPECT_EQ(Waits(100) - 1, 3) << name << " held for 100 passes moves the cursor three times";
        // Three moves go once round the three entries: 1, 2, 0 with Down and 2, 1, 0 with Up.
        EXPECT_EQ(MenuCursor, 0) << name << ": three moves from the start entry";
    }
}

TEST_F(ScreensTest, DownAndUpHeldTogetherBothActInEveryPass) {
    // Each press clears the other key's lock-out, so neither is ever locked out.
    testkit::HoldKeys(OpeningPresents, OpeningPresents + 3, {KeyDown, KeyUp});
    testkit::HoldKeys(OpeningPresents + 3, 100000, {KeyEsc});
    RunTitle();
    // Three passes with two moves each make 6 waits, and the opening's own wait is taken off the
    // total of 7.
    EXPECT_EQ(Waits(100) - 1, 6) << "Down and Up held for three passes: two moves per pass";
    EXPECT_EQ(MenuCursor, 0) << "Down and Up together leave the cursor where it was";
}

TEST_F(ScreensTest, CursorStandsBesideItsEntry) {
    // The cursor moves 64 per entry while the entries themselves are 60 apart, at 285, 345 and
    // 405. The y values can't be derived from the entries by one fixed offset.
    const int cursorY[3] = {272, 336, 400};
    for (int cursor = 0; cursor < 3; cursor++) {
        testkit::Reset();
        testkit::StopAtPresent(100000);
        ResetMenuState();
        QuitRequested = 0;
        // Set after ResetMenuState so that the reset can't overwrite them. The test also relies on
        // RunTitle leaving both values alone during the opening.
        MenuCursor = cursor;
        BlinkCount = 40;  // the cursor shows in this pass
        // Esc in the first pass ends the menu after a single picture, so exactly one cursor draw
        // is expected. The picture is drawn before the keys are read.
        testkit::HoldKeys(OpeningPresents, 100000, {KeyEsc});
        RunTitle();
        std::vector<std::string> drawn;
        for (const auto& call : testkit::CallsNamed("DrawGraph")) {
            if (call.args[2] == CursorGraph) drawn.push_back(testkit::Describe(call));
        }
        EXPECT_EQ(drawn, (std::vector<std::string>{Draw(32, cursorY[cursor], CursorGraph)}))
            << "the cursor drawn for MenuCursor " << cursor;
    }
}

TEST_F(ScreensTest, CursorBlinksInBlocksOfFortyPasses) {
    const int passes = 130;
    // Esc is first seen with 15 + 129 = 144 presents made, which is pass 130, so that pass is
    // still drawn and is the last.
    testkit::HoldKeys(OpeningPresents + passes - 1, 100000, {KeyEsc});
    std::vector<int> shownIn;
    testkit::SetCallHook([&](long, const testkit::Call& call) {
        if (call.name == "DrawGraph" && call.args[2] == CursorGraph) {
            shownIn.push_back(testkit::Presents() - OpeningPresents + 1);
            EXPECT_EQ(call.args[0], 32) << "cursor x";
            EXPECT_EQ(call.args[1], 272) << "cursor on the start entry";
        }
    });
    RunTitle();
    std::vector<int> expected;
    // The cursor is hidden in passes 1 to 40, shown in 41 to 80, hidden in 81 to 120 and shown
    // again from 121 until the menu ends at 130.
    for (int pass = 41; pass <= 80; pass++) expected.push_back(pass);
    for (int pass = 121; pass <= passes; pass++) expected.push_back(pass);
    EXPECT_EQ(shownIn, expected) << "passes in which the cursor is drawn";
}

TEST_F(ScreensTest, RankingScreenDrawsTheTopTenAndWaitsForAKey) {
    // Zero, negative numbers and the largest int check the number formatting. The big value stands
    // last to show that the screen prints the array as it is, without sorting it.
    const int values[10] = {500, 400, 300, 200, 100, 50, 0, -4, -40, 2147483647};
    for (int k = 0; k < 10; k++) Ranking[k] = values[k];
    ShowRanking();
    // Here the title is drawn after the three entries, unlike in TitlePicture, so that helper
    // can't be used for this part.
    std::vector<std::string> expected = {
        Draw(0, 0, BackGraph),           Draw(91, 285, MenuStartGraph),
        Draw(47, 345, MenuRankingGraph), Draw(119, 405, MenuQuitGraph),
        Draw(0, 0, TitleGraph),          Draw(111, 80, RankingHeadGraph)};
    Append(expected, Text(290, 95, "HI-SCORE"));
    const char* ordinals[10] = {"1ST", "2ND", "3RD", "4TH", "5TH",
                                "6TH", "7TH", "8TH", "9TH", "-TH"};
    // Places 0 to 4 form the left column and 5 to 9 the right one, with rows 50 apart. For k = 7
    // the text stands at x 320, y 150 + 50 * 2 = 250 and reads 8TH with -4.
    for (int k = 0; k < 10; k++) {
        Append(expected, Text(k < 5 ? 120 : 320, 150 + 50 * (k % 5),
                              std::string(ordinals[k]) + "          " + std::to_string(values[k])));
    }
    Append(expected, {Call("PresentScreen"), Call("WaitForKeyPress"), Call("ClearDrawScreen")});
    // Leaving the screen redraws the title picture, presents it and waits 100 ms. Menu tests must
    // allow for these two presents and this wait whenever the ranking was opened.
    Append(expected, TitlePicture());
    Append(expected, {Call("PresentScreen"), Call("WaitMilliseconds", {100})});
    EXPECT_EQ(Described(), expected) << "ShowRanking:\n" << DescribeFrom(0);
}

TEST_F(ScreensTest, AfterTheRankingScreenTheMenuGoesOnFromTheRankingEntry) {
    // Down+Z opens the screen; pass 2 (after its two presents) sees nothing; pass 3 quits.
    testkit::HoldKeys(OpeningPresents, OpeningPresents + 1, {KeyDown, KeyZ});
    // Pass 1 makes three presents, two for the ranking screen and one of its own, so pass 2 reads
    // its keys at 18 and pass 3 at 19, where Esc begins.
    testkit::HoldKeys(OpeningPresents + 4, 100000, {KeyEsc});
    RunTitle();
    EXPECT_EQ(MenuCursor, 1) << "the cursor stays on the ranking entry";
    EXPECT_EQ(BlinkCount, 3) << "three passes counted, the ranking screen's presents not";
    EXPECT_EQ(testkit::CallsNamed("WaitForKeyPress").size(), 1u) << "one ranking screen";
}

TEST_F(ScreensTest, StartSequenceCountsAndOrder) {
    HiScore = 123;
    Lives = 1;  // the still field shows three full icons whatever Lives holds
    size_t from = testkit::Calls().size();
    RunStartSequence();
    // One black picture, one still field, 24 marker steps and 4 sizes of the start picture add up
    // to 30.
    EXPECT_EQ(testkit::Presents(), 30) << "the start sequence presents 30 pictures";
    std::vector<int> waits;
    for (const auto& call : testkit::CallsNamed("WaitMilliseconds")) waits.push_back(call.args[0]);
    std::vector<int> expectedWaits = {1000, 500};
    expectedWaits.insert(expectedWaits.end(), 24, 125);
    expectedWaits.insert(expectedWaits.end(), 4, 100);
    EXPECT_EQ(waits, expectedWaits) << "the start sequence's waits in order";
    // Every present but the black one shows the field: 1 + 24 + 4 = 29.
    EXPECT_EQ(CountOf(Draw(0, 0, FrameGraph)), 29) << "the still field is drawn 29 times";
    std::vector<int> markerY;
    for (const auto& call : testkit::CallsNamed("DrawGraph")) {
        if (call.args[2] == MarkerGraph) {
            EXPECT_EQ(call.args[0], 245) << "marker x";
            markerY.push_back(call.args[1]);
        }
    }
    std::vector<int> expectedY;
    for (int pass = 0; pass < 3; pass++) {
        // A pass stops at 210 on its way up, because the next pass starts at 200. Repeating 200 at
        // the end would hold the marker there for two steps.
        for (int y : {200, 210, 220, 230, 240, 230, 220, 210}) expectedY.push_back(y);
    }
    EXPECT_EQ(markerY, expectedY) << "marker y over the three passes";
    EXPECT_TRUE(testkit::CallsNamed("IsKeyDown").empty()) << "the sequence reads no key";
    EXPECT_EQ(StartPass, 3) << "StartPass after the sequence";

    // Sounds: the bounce after 3, 11 and 19 marker steps; the start sound after all 24.
    std::vector<std::pair<std::string, int>> sounds;
    int presents = 0;
    // Walks the log in order and notes how many presents came before each sound, which ties the
    // sounds to the pictures without comparing the whole sequence.
    for (size_t i = from; i < testkit::Calls().size(); i++) {
        const auto& call = testkit::Calls()[i];
        if (call.name == "PresentScreen") presents++;
        if (call.name == "PlayWaveFile") {
            EXPECT_EQ(call.args[0], 1) << "PlayWaveFile type 1";
            sounds.push_back({call.text, presents});
        }
    }
    // Two presents come before the marker, so the bounces fall at 2 + 3, 2 + 11 and 2 + 19, and
    // the start sound at 2 + 24.
    std::vector<std::pair<std::string, int>> expectedSounds = {
        {"./data/31.dat", 5}, {"./data/31.dat", 13}, {"./data/31.dat", 21}, {"./data/32.dat", 26}};
    EXPECT_EQ(sounds, expectedSounds) << "sounds and the presents before each";

    std::vector<std::string> pictures;
    for (const auto& line : Described()) {
        // The first step is a plain DrawGraph and the others are stretched draws, so both forms
        // are picked out. rfind with position 0 tests only for the prefix.
        if (line.rfind("DrawExtendGraph", 0) == 0 || line == Draw(270, 190, StartGraph)) {
            pictures.push_back(line);
        }
    }
    // The stretched squares measure 200, 400 and 800 and all keep their centre at (320, 240). The
    // last one reaches beyond the screen on every side.
    std::vector<std::string> expectedPictures = {
        Draw(270, 190, StartGraph), Call("DrawExtendGraph", {220, 140, 420, 340, StartGraph, 1}),
        Call("DrawExtendGraph", {120, 40, 520, 440, StartGraph, 1}),
        Call("DrawExtendGraph", {-80, -160, 720, 640, StartGraph, 1})};
    EXPECT_EQ(pictures, expectedPictures) << "the start picture's four steps";
    EXPECT_EQ(Described().back(), Call("ClearDrawScreen")) << "the sequence ends cleared";
}

TEST_F(ScreensTest, StartSequenceCallsInOrder) {
    HiScore = 55;
    RunStartSequence();
    // The calls of one still field, reused for every picture that shows it. The frame comes last
    // and so lies over everything else.
    std::vector<std::string> field = {Call("PumpMessages"), Draw(0, 0, FieldGraph),
                                      Draw(29, 29, PlayerGraph[9])};
    Append(field, Text(10, 10, "SCORE:0"));
    Append(field, Text(280, 10, "HI-SCORE:55"));
    // Five life icons stand 30 apart, always three full and two empty.
    Append(field, {Draw(9, 428, PanelGraph), Draw(13, 435, LifeOnGraph), Draw(43, 435, LifeOnGraph),
                   Draw(73, 435, LifeOnGraph), Draw(103, 435, LifeOffGraph),
                   Draw(133, 435, LifeOffGraph), Draw(0, 0, FrameGraph)});
    // Builds the call as the testkit would log it and describes it with the same function, so the
    // text matches the log's format.
    auto wave = [](const char* path) {
        return testkit::Describe(testkit::Call{"PlayWaveFile", {1}, path});
    };
    // Black, then the still field: no clear between the two, nor before the first marker step.
    std::vector<std::string> expected = {Call("ClearDrawScreen"), Call("PresentScreen"),
                                         Call("WaitMilliseconds", {1000})};
    Append(expected, field);
    Append(expected, {Call("PresentScreen"), Call("WaitMilliseconds", {500})});
    for (int pass = 0; pass < 3; pass++) {
        // This pump opens each marker pass and comes in addition to the one at the start of every
        // field.
        expected.push_back(Call("PumpMessages"));
        const int markerY[8] = {200, 210, 220, 230, 240, 230, 220, 210};
        for (int step = 0; step < 8; step++) {
            // The bounce sound comes between the marker's steps at 220 and 230 going down.
            if (step == 3) expected.push_back(wave("./data/31.dat"));
            Append(expected, field);
            Append(expected, {Draw(245, markerY[step], MarkerGraph), Call("PresentScreen"),
                              Call("WaitMilliseconds", {125}), Call("ClearDrawScreen")});
        }
    }
    // The start sound follows the last marker step's clear and precedes the first field of the
    // start picture.
    expected.push_back(wave("./data/32.dat"));
    const std::vector<std::string> pictures = {
        Draw(270, 190, StartGraph), Call("DrawExtendGraph", {220, 140, 420, 340, StartGraph, 1}),
        Call("DrawExtendGraph", {120, 40, 520, 440, StartGraph, 1}),
        Call("DrawExtendGraph", {-80, -160, 720, 640, StartGraph, 1})};
    for (const std::string& picture : pictures) {
        Append(expected, field);
        Append(expected, {picture, Call("PresentScreen"), Call("WaitMilliseconds", {100}),
                          Call("ClearDrawScreen")});
    }
    EXPECT_EQ(Described(), expected) << "RunStartSequence:\n" << DescribeFrom(0);
}

TEST_F(ScreensTest, StillFieldContents) {
    // A negative high score must be printed with its sign, and Lives at 5 must still give three
    // full icons.
    HiScore = -7;
    Lives = 5;
    PlayerCell = 9;
    // The function only draws. The expected list holds no present, wait or clear, which are left
    // to its caller.
    DrawStartField();
    std::vector<std::string> expected = {Call("PumpMessages"), Draw(0, 0, FieldGraph),
                                         Draw(29, 29, PlayerGraph[9])};
    Append(expected, Text(10, 10, "SCORE:0"));
    Append(expected, Text(280, 10, "HI-SCORE:-7"));
    Append(expected,
           {Draw(9, 428, PanelGraph), Draw(13, 435, LifeOnGraph), Draw(43, 435, LifeOnGraph),
            Draw(73, 435, LifeOnGraph), Draw(103, 435, LifeOffGraph), Draw(133, 435, LifeOffGraph),
            Draw(0, 0, FrameGraph)});
    EXPECT_EQ(Described(), expected) << "DrawStartField:\n" << DescribeFrom(0);
}

}  // namespace
