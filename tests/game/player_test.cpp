// The figure's walking, animation, facing and wrap, and the shot's flight, bounds and fire.
#include "tests/game/game_fixture.h"

namespace {

// Calls MovePlayer, UpdateShot and WrapPlayer directly. Where a test uses more than one of them,
// it keeps the order of the play loop: walk, shot, wrap.
class PlayerTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        AssignHandles();
    }
};

// The keys held for one call and the whole state expected after it. The counters are listed as up,
// left, right, down, the order in which MovePlayer reads the arrows.
struct MoveCase {
    const char* name;
    std::vector<int> keys;
    int x, y, cell, facing;
    int up, left, right, down;  // walking counters afterwards
    // X is asked for once per held arrow, so X alone is never read and all four arrows give four
    // reads.
    int xReads;                 // IsKeyDown(45) calls
};

// The counters start at 7, 15, 23 and 31, so the cell tells which branch ran last.
TEST_F(PlayerTest, MovePlayerKeyCombinations) {
    // The cell is the row's first cell plus the counter / 8, with rows at 0 for Up, 4 for Right, 8
    // for Down and 12 for Left. Left takes its counter from 15 to 16 and shows 12 + 2 = 14.
    // Opposite arrows cancel the movement, yet both counters advance, and the arrow read last sets
    // cell and facing.
    const MoveCase cases[] = {
        {"no key", {}, 29, 29, 9, 0, 7, 15, 23, 31, 0},
        {"X alone", {KeyX}, 29, 29, 9, 0, 7, 15, 23, 31, 0},
        {"Up", {KeyUp}, 29, 26, 1, 1, 8, 15, 23, 31, 1},
        {"Up+X", {KeyUp, KeyX}, 29, 23, 1, 1, 8, 15, 23, 31, 1},
        {"Left", {KeyLeft}, 26, 29, 14, 2, 7, 16, 23, 31, 1},
        {"Right+X", {KeyRight, KeyX}, 35, 29, 7, 3, 7, 15, 24, 31, 1},
        {"Down", {KeyDown}, 29, 32, 8, 0, 7, 15, 23, 0, 1},
        {"Up+Down", {KeyUp, KeyDown}, 29, 29, 8, 0, 8, 15, 23, 0, 2},
        {"Left+Right", {KeyLeft, KeyRight}, 29, 29, 7, 3, 7, 16, 24, 31, 2},
        {"Up+Left", {KeyUp, KeyLeft}, 26, 26, 14, 2, 8, 16, 23, 31, 2},
        {"Up+Left+X", {KeyUp, KeyLeft, KeyX}, 23, 23, 14, 2, 8, 16, 23, 31, 2},
        {"Right+Down", {KeyRight, KeyDown}, 32, 32, 8, 0, 7, 15, 24, 0, 2},
        {"all four", {KeyUp, KeyLeft, KeyRight, KeyDown}, 29, 29, 8, 0, 8, 16, 24, 0, 4},
        {"all four+X", {KeyUp, KeyLeft, KeyRight, KeyDown, KeyX}, 29, 29, 8, 0, 8, 16, 24, 0, 4},
    };
    for (const MoveCase& c : cases) {
        ResetPlayState();
        testkit::Reset();
        // Each counter is one short of a new column, so one step changes the column in every row:
        // Up 7 to 8 gives column 1, and Down 31 wraps to 0. The values must be set after
        // ResetPlayState.
        WalkCountUp = 7;
        WalkCountLeft = 15;
        WalkCountRight = 23;
        WalkCountDown = 31;
        testkit::HoldKeys(0, 1, c.keys);
        MovePlayer();
        EXPECT_EQ(PlayerX, c.x) << "MovePlayer with " << c.name << ": PlayerX";
        EXPECT_EQ(PlayerY, c.y) << "MovePlayer with " << c.name << ": PlayerY";
        EXPECT_EQ(NextX, PlayerX) << "MovePlayer with " << c.name << ": NextX follows PlayerX";
        EXPECT_EQ(NextY, PlayerY) << "MovePlayer with " << c.name << ": NextY follows PlayerY";
        EXPECT_EQ(PlayerCell, c.cell) << "MovePlayer with " << c.name << ": PlayerCell";
        EXPECT_EQ(Facing, c.facing) << "MovePlayer with " << c.name << ": Facing";
        EXPECT_EQ(WalkCountUp, c.up) << "MovePlayer with " << c.name << ": WalkCountUp";
        EXPECT_EQ(WalkCountLeft, c.left) << "MovePlayer with " << c.name << ": WalkCountLeft";
        EXPECT_EQ(WalkCountRight, c.right) << "MovePlayer with " << c.name << ": WalkCountRight";
        EXPECT_EQ(WalkCountDown, c.down) << "MovePlayer with " << c.name << ": WalkCountDown";
        int xReads = 0;
        // The comparison adds 1 for a read of X and 0 for an arrow.
        for (const auto& call : testkit::CallsNamed("IsKeyDown")) xReads += call.args[0] == KeyX;
        EXPECT_EQ(xReads, c.xReads) << "MovePlayer with " << c.name << ": reads of X";
    }
}

// The order matters because a later arrow overrides the cell and facing of an earlier one.
TEST_F(PlayerTest, MovePlayerReadsArrowsInOrderUpLeftRightDown) {
    MovePlayer();
    std::vector<int> codes;
    for (const auto& call : testkit::CallsNamed("IsKeyDown")) codes.push_back(call.args[0]);
    EXPECT_EQ(codes, (std::vector<int>{KeyUp, KeyLeft, KeyRight, KeyDown}))
        << "MovePlayer with no key reads the four arrows once each, Up first";
}

TEST_F(PlayerTest, WalkingCycleShowsEachColumnForEightCounts) {
    Hold({KeyUp});
    // The counter is raised before the cell is worked out. From 0, frames 1 to 7 give counts 1 to
    // 7 and column 0, and frame 8 gives 8 / 8 = 1.
    for (int frame = 1; frame <= 8; frame++) {
        MovePlayer();
        EXPECT_EQ(PlayerCell, frame < 8 ? 0 : 1) << "Up held, frame " << frame << " from count 0";
    }
    // The next step would be 32. The counter wraps before it is divided; otherwise the cell would
    // be 4, the first of another row.
    WalkCountUp = 31;
    MovePlayer();
    EXPECT_EQ(WalkCountUp, 0) << "Up from count 31 wraps the counter to 0";
    EXPECT_EQ(PlayerCell, 0) << "Up from count 31 shows column 0 in that frame";
}

// The same wrap for each arrow, through a pointer to its counter. If the wrap came after the
// division, the figure would show a cell beyond its own row, such as 16 for Left, for one frame.
TEST_F(PlayerTest, CounterAtThirtyOneWrapsToColumnZeroInThatFrame) {
    const struct {
        const char* name;
        int key;
        int* counter;
        int firstCell;
    } cases[] = {{"Up", KeyUp, &WalkCountUp, 0},
                 {"Left", KeyLeft, &WalkCountLeft, 12},
                 {"Right", KeyRight, &WalkCountRight, 4},
                 {"Down", KeyDown, &WalkCountDown, 8}};
    for (const auto& c : cases) {
        // The reset has to come before the counter is set, or it could overwrite the 31.
        ResetPlayState();
        *c.counter = 31;
        Hold({c.key});
        MovePlayer();
        EXPECT_EQ(*c.counter, 0) << c.name << " held from count 31: the counter wraps to 0";
        EXPECT_EQ(PlayerCell, c.firstCell) << c.name << " held from count 31: column 0 of its row";
    }
}

TEST_F(PlayerTest, ReleasingTheArrowsKeepsCellFacingAndCounters) {
    Hold({KeyLeft});
    // Ten frames bring the counter to 10 and the cell to column 1, so a reset to the row's first
    // cell on release would be noticed.
    for (int i = 0; i < 10; i++) MovePlayer();
    Hold({});
    MovePlayer();
    EXPECT_EQ(PlayerCell, 12 + 10 / 8) << "no key after ten frames of Left: cell kept";
    EXPECT_EQ(Facing, DirLeft) << "no key after Left: facing kept";
    EXPECT_EQ(WalkCountLeft, 10) << "no key after ten frames of Left: counter kept";
}

struct WrapCase {
    int nextX, nextY, x, y;
};

// At 640 or more x becomes -9, and at -20 or less it becomes 639; y does the same with 480 and
// 479. The landing values lie inside the limits, so a figure does not wrap straight back. Each
// axis is handled on its own: (664, -44) becomes (-9, 479).
TEST_F(PlayerTest, WrapPlayerAtItsEdges) {
    const WrapCase cases[] = {
        {640, 100, -9, 100},  {639, 100, 639, 100}, {642, 100, -9, 100},  {-20, 100, 639, 100},
        {-19, 100, -19, 100}, {100, 480, 100, -9},  {100, 479, 100, 479}, {100, -20, 100, 479},
        {100, -19, 100, -19}, {664, -44, -9, 479},  {-44, 504, 639, -9},
    };
    for (const WrapCase& c : cases) {
        // Only NextX and NextY are set. PlayerX and PlayerY still hold the values of the case
        // before, so the checks show that WrapPlayer works from the Next pair and writes both
        // pairs.
        NextX = c.nextX;
        NextY = c.nextY;
        WrapPlayer();
        EXPECT_EQ(PlayerX, c.x) << "WrapPlayer from (" << c.nextX << ", " << c.nextY << "): x";
        EXPECT_EQ(PlayerY, c.y) << "WrapPlayer from (" << c.nextX << ", " << c.nextY << "): y";
        EXPECT_EQ(NextX, c.x) << "WrapPlayer from (" << c.nextX << ", " << c.nextY << "): NextX";
        EXPECT_EQ(NextY, c.y) << "WrapPlayer from (" << c.nextX << ", " << c.nextY << "): NextY";
    }
}

struct WalkWrapCase {
    const char* name;
    int key, x, y, endX, endY;
};

// Joins the 3 px step to the wrap limits: from 637 the figure reaches 640 and wraps, while from
// 636 it reaches 639 and stays. On the left -17 reaches -20 and wraps, and -16 stops at -19.
TEST_F(PlayerTest, WalkingAcrossAnEdgeWraps) {
    const WalkWrapCase cases[] = {
        {"right from 637", KeyRight, 637, 100, -9, 100},
        {"right from 636", KeyRight, 636, 100, 639, 100},
        {"left from -17", KeyLeft, -17, 100, 639, 100},
        {"left from -16", KeyLeft, -16, 100, -19, 100},
        {"down from 477", KeyDown, 100, 477, 100, -9},
        {"up from -17", KeyUp, 100, -17, 100, 479},
    };
    for (const WalkWrapCase& c : cases) {
        ResetPlayState();
        // Both pairs start equal, as they are after every frame of play.
        PlayerX = NextX = c.x;
        PlayerY = NextY = c.y;
        Hold({c.key});
        MovePlayer();
        WrapPlayer();
        EXPECT_EQ(PlayerX, c.endX) << "walking " << c.name << ": x";
        EXPECT_EQ(PlayerY, c.endY) << "walking " << c.name << ": y";
    }
}

struct ShotBoundCase {
    int dir, x, y, endX, endY, active;
};

// The shot first flies 10 px and is then tested. Upwards from 0 it reaches -10 and leaves, from 1
// it reaches -9 and stays; downwards 470 reaches 480 and leaves. Only the coordinate that crossed
// goes to OffScreenPos, the other keeps its value.
TEST_F(PlayerTest, ShotLeavesTheFieldAtItsBounds) {
    const ShotBoundCase cases[] = {
        {DirUp, 100, 0, 100, OffScreenPos, 0},      {DirUp, 100, 1, 100, -9, 1},
        {DirDown, 100, 470, 100, OffScreenPos, 0},  {DirDown, 100, 469, 100, 479, 1},
        {DirLeft, 0, 100, OffScreenPos, 100, 0},    {DirLeft, 1, 100, -9, 100, 1},
        {DirRight, 630, 100, OffScreenPos, 100, 0}, {DirRight, 629, 100, 639, 100, 1},
    };
    for (const ShotBoundCase& c : cases) {
        ShotActive = 1;
        ShotDir = c.dir;
        ShotX = c.x;
        ShotY = c.y;
        UpdateShot();
        std::string name = "shot in direction " + std::to_string(c.dir) + " from (" +
                           std::to_string(c.x) + ", " + std::to_string(c.y) + ")";
        EXPECT_EQ(ShotX, c.endX) << name << ": ShotX";
        EXPECT_EQ(ShotY, c.endY) << name << ": ShotY";
        EXPECT_EQ(ShotActive, c.active) << name << ": ShotActive";
    }
}

// In the frame of the fire the shot is placed but does not fly yet: from the figure at (29, 29) it
// appears at (27, 30). The first 10 px come with the next call.
TEST_F(PlayerTest, ZFiresOneShotFromTheFigureAndItFliesTenPixels) {
    Hold({KeyZ});
    UpdateShot();
    EXPECT_EQ(ShotActive, 1) << "Z from the start values fires";
    EXPECT_EQ(ShotX, 27) << "the shot starts 2 px left of the figure";
    EXPECT_EQ(ShotY, 30) << "the shot starts 1 px below the figure";
    EXPECT_EQ(ShotDir, DirDown) << "the shot takes the figure's facing";
    auto sounds = testkit::CallsNamed("PlaySoundHandle");
    // Ends the test on a wrong count, since the next line reads the first entry.
    ASSERT_EQ(sounds.size(), 1u) << "one shot sound for the fire";
    EXPECT_EQ(sounds[0].args, (std::vector<int>{ShotSound, 1})) << "PlaySoundHandle(ShotSound, 1)";

    Facing = DirRight;  // a later turn does not steer the shot
    UpdateShot();
    EXPECT_EQ(ShotX, 27) << "second frame with Z held: no new shot, x unchanged";
    EXPECT_EQ(ShotY, 40) << "second frame: the shot has flown 10 px down";
    EXPECT_EQ(testkit::CallsNamed("PlaySoundHandle").size(), 1u)
        << "Z with a shot in flight plays no sound";
}

TEST_F(PlayerTest, ShotLeavingTheFieldIsReplacedInTheSameFrame) {
    // The old shot goes from y 0 to -10 and becomes inactive before Z is looked at, so the same
    // call can fire again. With the two steps swapped, the new shot would come one frame later.
    ShotActive = 1;
    ShotDir = DirUp;
    ShotX = 50;
    ShotY = 0;
    // NextX and NextY are left alone here, so 198 and 301 also show that the shot is placed from
    // PlayerX and PlayerY.
    PlayerX = 200;
    PlayerY = 300;
    Hold({KeyZ});
    UpdateShot();
    EXPECT_EQ(ShotActive, 1) << "Z held as the old shot leaves: a new one flies";
    EXPECT_EQ(ShotX, 198) << "new shot at PlayerX - 2";
    EXPECT_EQ(ShotY, 301) << "new shot at PlayerY + 1";
    EXPECT_EQ(testkit::CallsNamed("PlaySoundHandle").size(), 1u) << "the new shot's sound";
}

TEST_F(PlayerTest, ShotStartsFromThePositionBeforeTheWrap) {
    // One step down leads to 480, the value that wraps. The shot is placed while the figure still
    // stands there, so it starts at 481, already past the lower bound.
    PlayerY = NextY = 477;
    Hold({KeyDown, KeyZ});
    MovePlayer();
    UpdateShot();
    WrapPlayer();
    EXPECT_EQ(PlayerY, -9) << "walking down from 477 wraps the figure";
    EXPECT_EQ(ShotY, 481) << "the shot is placed from y 480, before the wrap";
    // Z is released, or the next call would replace the leaving shot with a new one and ShotActive
    // would stay 1.
    Hold({});
    UpdateShot();
    EXPECT_EQ(ShotActive, 0) << "next frame the shot leaves the field";
    EXPECT_EQ(ShotY, OffScreenPos) << "the shot's y goes off screen";
}

// The left bound holds whatever the direction. From x -10 a shot flying up or down keeps its x and
// is removed for it, one flying left reaches -20, and one flying right reaches 0 in the same step
// and survives.
TEST_F(PlayerTest, ShotFiredAtTheLeftEdgeLeavesUnlessItFliesRight) {
    for (int facing : {DirDown, DirUp, DirLeft, DirRight}) {
        ResetPlayState();
        PlayerX = NextX = -8;
        PlayerY = NextY = 100;
        Facing = facing;
        Hold({KeyZ});
        UpdateShot();
        EXPECT_EQ(ShotX, -10) << "figure at x -8 fires at x -10, facing " << facing;
        // Without Z the second call shows just the flight; a shot that left would otherwise be
        // replaced at once.
        Hold({});
        UpdateShot();
        if (facing == DirRight) {
            EXPECT_EQ(ShotX, 0) << "facing right: the shot flies on to x 0";
            EXPECT_EQ(ShotActive, 1) << "facing right: the shot stays";
        } else {
            EXPECT_EQ(ShotX, OffScreenPos) << "facing " << facing << ": the shot leaves";
            EXPECT_EQ(ShotActive, 0) << "facing " << facing << ": the shot is gone";
        }
    }
}

}  // namespace
