// The shot against the enemy and the boss, and the figure against the enemy, the bullets and
// the boss: hit windows, points, the boss cycle, lives, knock-back, the shot's cost and the
// high score.
#include "tests/game/game_fixture.h"

namespace {

// The base SetUp has to run first, since it sets all handles to 0. AssignHandles then makes the
// three sounds 0, 1 and 2, without which SoundsOf could not tell a kill from a hit.
class HitsTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        AssignHandles();
    }
    // Counts over the whole log since the last testkit::Reset, and ResetPlayState does not empty
    // that log. Tests that expect a count per case therefore reset the kit in each case.
    static int SoundsOf(int handle) {
        int count = 0;
        for (const auto& call : testkit::CallsNamed("PlaySoundHandle")) {
            count += call.args[0] == handle;
        }
        return count;
    }
};

// a and b are the shot's position minus the target's, in x and y.
struct Offset {
    int a, b;
    bool hit;
};

// The cases fit two overlapping rectangles: a in -10..10 with b in 0..24, or a in 0..24 with b in
// -10..10. So (24, 10) hits through the second, while (11, 11) is in neither, and no shot hits
// with both offsets negative.
TEST_F(HitsTest, ShotAgainstEnemyWindow) {
    const Offset cases[] = {
        {10, 24, true},   {24, 10, true},   {-10, 0, true},  {0, -10, true},   {-10, 24, true},
        {24, -10, true},  {0, 0, true},     {11, 11, false}, {25, 0, false},   {-11, 0, false},
        {0, -11, false},  {-1, -1, false},  {5, 25, false},  {24, 11, false},  {10, 25, false},
        {-10, -1, false}, {-1, -10, false}, {11, -10, true}, {25, -10, false},
    };
    for (const Offset& c : cases) {
        // Puts Kills back to 0, so that each case can expect exactly 0 or 1.
        ResetPlayState();
        EnemyState = 1;
        EnemyX = 200;
        EnemyY = 200;
        ShotActive = 1;
        ShotX = 200 + c.a;
        ShotY = 200 + c.b;
        TestShotHits();
        EXPECT_EQ(Kills, c.hit ? 1 : 0)
            << "shot at offset (" << c.a << ", " << c.b << ") from the enemy";
    }
}

// The cases fit a window of -10..120 on both axes, less the corner where both offsets are
// negative: (-10, 0) hits, (-10, -1) does not.
TEST_F(HitsTest, ShotAgainstBossWindow) {
    const Offset cases[] = {
        {-10, 0, true},   {0, -10, true},   {120, 120, true}, {-10, 120, true},  {120, -10, true},
        {60, 60, true},   {-10, -1, false}, {-1, -10, false}, {121, 0, false},   {0, 121, false},
        {-11, 50, false}, {50, -11, false}, {-5, -5, false},  {-10, 121, false},
    };
    for (const Offset& c : cases) {
        ResetPlayState();
        EnemyState = 2;
        BossActive = 1;
        BossX = 300;
        BossY = 200;
        ShotActive = 1;
        ShotX = 300 + c.a;
        ShotY = 200 + c.b;
        TestShotHits();
        EXPECT_EQ(BossHits, c.hit ? 1 : 0)
            << "shot at offset (" << c.a << ", " << c.b << ") from the boss";
        if (c.hit) {
            EXPECT_EQ(ShotX, OffScreenPos) << "a boss hit uses up the shot (x)";
            EXPECT_EQ(ShotY, OffScreenPos) << "a boss hit uses up the shot (y)";
            EXPECT_EQ(ShotActive, 0) << "a boss hit uses up the shot";
        }
    }
    // Covers the hits of all the cases together, because the log is not reset inside the loop.
    EXPECT_EQ(SoundsOf(KillSound), 0) << "boss hits before the tenth are silent";
}

TEST_F(HitsTest, ShotOffTheFieldNeverHits) {
    EnemyState = 1;
    EnemyX = EnemyY = 200;
    // Offset 5 in x is well inside the enemy's window, so only the y position can prevent the
    // kill. The boss half below swaps the axes, with y at offset 50.
    ShotX = 205;
    ShotY = OffScreenPos;  // left the field downwards, x still inside the window
    TestShotHits();
    EXPECT_EQ(Kills, 0) << "a shot with y at OffScreenPos does not kill";
    EnemyState = 2;
    BossActive = 1;
    BossX = BossY = 200;
    ShotX = OffScreenPos;
    ShotY = 250;
    TestShotHits();
    EXPECT_EQ(BossHits, 0) << "a shot with x at OffScreenPos does not hit the boss";
}

struct PointsCase {
    int lives, level, points;
};

// The expected points fit 10 * Lives + 10 * (Level - 1): 3 lives at level 2 give 30 + 10 = 40.
TEST_F(HitsTest, KillScoresAndSendsTheEnemyToWait) {
    const PointsCase cases[] = {{3, 1, 30}, {1, 1, 10}, {5, 1, 50}, {3, 2, 40}};
    for (const PointsCase& c : cases) {
        ResetPlayState();
        // Empties the call log, so that one KillSound can be expected in each case.
        testkit::Reset();
        Lives = c.lives;
        Level = c.level;
        // A start other than 0 shows that the points are added to the score and do not replace it.
        Score = 7;
        EnemyState = 1;
        EnemyX = EnemyY = 100;
        ShotActive = 1;
        ShotX = ShotY = 100;
        TestShotHits();
        std::string name =
            "kill with Lives " + std::to_string(c.lives) + ", Level " + std::to_string(c.level);
        EXPECT_EQ(Score, 7 + c.points) << name << ": points";
        EXPECT_EQ(Kills, 1) << name << ": Kills";
        EXPECT_EQ(EnemyState, 3) << name << ": the enemy waits";
        EXPECT_EQ(ShotActive, 0) << name << ": shot used up";
        EXPECT_EQ(ShotX, OffScreenPos) << name << ": ShotX";
        EXPECT_EQ(ShotY, OffScreenPos) << name << ": ShotY";
        EXPECT_EQ(SoundsOf(KillSound), 1) << name << ": KillSound";
        EXPECT_EQ(BossDue, 0) << name << ": no boss";
    }
}

TEST_F(HitsTest, EveryTenthKillCallsTheBoss) {
    // The kills become 10, 20 and 11: the first two are multiples of ten and call the boss, the
    // third shows that having passed ten is not enough.
    for (int before : {9, 19, 10}) {
        ResetPlayState();
        Kills = before;
        EnemyState = 1;
        EnemyX = EnemyY = 100;
        ShotX = ShotY = 100;
        TestShotHits();
        bool calls = (before + 1) % 10 == 0;
        EXPECT_EQ(BossDue, calls ? 1 : 0) << "kill number " << before + 1 << ": BossDue";
        EXPECT_EQ(EnemyState, calls ? 2 : 3) << "kill number " << before + 1 << ": EnemyState";
        EXPECT_EQ(Score, 30) << "kill number " << before + 1 << ": a normal kill's points";
    }
}

// The expected points fit 10 * Level * (Lives + 9), with the values before the defeat: 4 lives at
// level 3 give 30 * 13 = 390. The extra life stops at 5, so a figure with 5 lives keeps 5.
TEST_F(HitsTest, BossDefeatOnTheTenthHit) {
    const struct {
        int lives, level, points, endLives;
    } cases[] = {{3, 1, 120, 4}, {5, 1, 140, 5}, {4, 3, 390, 5}};
    for (const auto& c : cases) {
        ResetPlayState();
        testkit::Reset();
        Lives = c.lives;
        Level = c.level;
        Speed = c.level;
        Kills = 10;
        EnemyState = 2;
        BossActive = 1;
        BossX = BossY = 200;
        for (int hit = 1; hit <= 10; hit++) {
            // The shot has to be placed again each time, since a boss hit sends it to
            // OffScreenPos. Offset 60 is near the middle of the boss's window.
            ShotX = ShotY = 260;
            TestShotHits();
            // The tenth hit is left out here because it sets BossHits back to 0 and plays the
            // sound; the checks after the loop cover it.
            if (hit < 10) {
                EXPECT_EQ(BossHits, hit) << "boss hit " << hit << ": BossHits";
                EXPECT_EQ(SoundsOf(KillSound), 0) << "boss hit " << hit << " is silent";
            }
        }
        std::string name =
            "defeat with Lives " + std::to_string(c.lives) + ", Level " + std::to_string(c.level);
        EXPECT_EQ(Score, c.points) << name << ": points";
        EXPECT_EQ(Level, c.level + 1) << name << ": Level";
        EXPECT_EQ(Speed, c.level + 1) << name << ": Speed";
        EXPECT_EQ(Lives, c.endLives) << name << ": Lives";
        EXPECT_EQ(BossActive, 0) << name << ": the boss is gone";
        EXPECT_EQ(BossHits, 0) << name << ": BossHits back to 0";
        EXPECT_EQ(EnemyState, 3) << name << ": the enemy waits again";
        EXPECT_EQ(Kills, 10) << name << ": Kills unchanged";
        EXPECT_EQ(SoundsOf(KillSound), 1) << name << ": KillSound once";
    }
}

struct PlayerHitCase {
    const char* opponent;  // "enemy", "bullet" or "boss"
    int dx, dy;            // PlayerX - x, PlayerY - y
    bool hit;
};

// The windows run from -8 in x and -12 in y for each opponent. The upper limit, the same on both
// axes, is 30 for the enemy, 5 for a bullet and 120 for the boss. Both ends count as hits, so the
// cases pair a limit with the value one past it.
TEST_F(HitsTest, PlayerHitWindows) {
    const PlayerHitCase cases[] = {
        {"enemy", -8, -12, true},  {"enemy", 30, 30, true},  {"enemy", -8, 30, true},
        {"enemy", 30, -12, true},  {"enemy", -9, 0, false},  {"enemy", 31, 0, false},
        {"enemy", 0, -13, false},  {"enemy", 0, 31, false},  {"bullet", -8, -12, true},
        {"bullet", 5, 5, true},    {"bullet", -9, 0, false}, {"bullet", 6, 0, false},
        {"bullet", 0, -13, false}, {"bullet", 0, 6, false},  {"boss", -8, -12, true},
        {"boss", 120, 120, true},  {"boss", 121, 0, false},  {"boss", 0, 121, false},
        {"boss", -9, 0, false},    {"boss", 0, -13, false},
    };
    for (const PlayerHitCase& c : cases) {
        ResetPlayState();
        std::string kind = c.opponent;
        PlayerX = NextX = 300;
        PlayerY = NextY = 250;
        Facing = DirRight;
        // The offsets are the figure's position minus the opponent's, so they are subtracted here:
        // dx 30 puts the opponent at x 270 for a figure at 300.
        int x = PlayerX - c.dx, y = PlayerY - c.dy;
        if (kind == "enemy") {
            EnemyState = 1;
            EnemyX = x;
            EnemyY = y;
        } else if (kind == "bullet") {
            BulletsActive = 1;
            // The count is 1 although the live bullet sits in slot 3: it tells how many there are,
            // not where they are.
            BulletCount = 1;
            BulletDir[3] = DirUp;
            BulletX[3] = x;
            BulletY[3] = y;
        } else {
            EnemyState = 2;
            BossActive = 1;
            BossX = x;
            BossY = y;
        }
        TestPlayerHits();
        std::string name =
            kind + " at offset (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")";
        EXPECT_EQ(Lives, c.hit ? 2 : 3) << name << ": Lives";
        if (kind == "bullet") {
            EXPECT_EQ(BulletDir[3], c.hit ? BulletFree : DirUp) << name << ": slot freed";
            // A hit frees the slot and records that in BulletsFreed, while BulletCount stays at 1.
            // Code that runs between the hit and MoveBullets must expect the two to differ.
            EXPECT_EQ(BulletsFreed, c.hit ? 1 : 0) << name << ": BulletsFreed";
            EXPECT_EQ(BulletCount, 1) << name << ": BulletCount left to MoveBullets";
        }
    }
}

// The two halves together fix the order of the checks: enemy, then bullets from the lowest slot
// up, then boss, ending at the first hit.
TEST_F(HitsTest, OnlyTheFirstHitOfAFrameCounts) {
    // Enemy and bullet in reach: the enemy counts, the bullet stays.
    EnemyState = 1;
    EnemyX = PlayerX;
    EnemyY = PlayerY;
    BulletsActive = 1;
    BulletDir[0] = DirDown;
    BulletX[0] = PlayerX;
    BulletY[0] = PlayerY;
    TestPlayerHits();
    EXPECT_EQ(Lives, 2) << "enemy and bullet in reach: one life";
    EXPECT_EQ(BulletDir[0], DirDown) << "enemy and bullet in reach: the bullet stays live";

    // Two bullets and the boss in reach: the lower slot is used up.
    ResetPlayState();
    BulletsActive = 1;
    // Slot 7 is filled before slot 2, so the result can only come from the slot number and not
    // from the order of filling.
    for (int slot : {7, 2}) {
        BulletDir[slot] = DirLeft;
        BulletX[slot] = PlayerX;
        BulletY[slot] = PlayerY;
    }
    EnemyState = 2;
    BossActive = 1;
    BossX = PlayerX;
    BossY = PlayerY;
    TestPlayerHits();
    EXPECT_EQ(Lives, 2) << "two bullets and the boss in reach: one life";
    EXPECT_EQ(BulletDir[2], BulletFree) << "the bullet in slot 2 is used up";
    EXPECT_EQ(BulletDir[7], DirLeft) << "the bullet in slot 7 stays live";
    // One hit from each half of the test, as nothing empties the log between them.
    EXPECT_EQ(SoundsOf(HitSound), 2) << "one HitSound per hit";
}

// The push is 25 pixels away from the facing: facing down takes y from 110 to 85, facing left
// takes x from 100 to 125. The figure starts at offset (0, 10) from the enemy, inside its window.
TEST_F(HitsTest, KnockBackAgainstTheFacing) {
    const struct {
        int facing, x, y;
    } cases[] = {{DirDown, 100, 85}, {DirUp, 100, 135}, {DirLeft, 125, 110}, {DirRight, 75, 110}};
    for (const auto& c : cases) {
        ResetPlayState();
        PlayerX = NextX = 100;
        PlayerY = NextY = 110;
        Facing = c.facing;
        EnemyState = 1;
        EnemyX = EnemyY = 100;
        TestPlayerHits();
        EXPECT_EQ(PlayerX, c.x) << "knock-back facing " << c.facing << ": x";
        EXPECT_EQ(PlayerY, c.y) << "knock-back facing " << c.facing << ": y";
        // The Next position has to move with the figure, so the two are still equal after a push.
        EXPECT_EQ(NextX, PlayerX) << "knock-back facing " << c.facing << ": NextX";
        EXPECT_EQ(NextY, PlayerY) << "knock-back facing " << c.facing << ": NextY";
        EXPECT_EQ(EnemyX, 100) << "knock-back facing " << c.facing << ": the enemy stays";
    }
}

TEST_F(HitsTest, KnockedPastTheEdgeWrapsNextFrame) {
    // Offset 10 from the enemy at 620 is a hit, and facing left pushes to the right, out over the
    // edge. TestPlayerHits does not wrap the result itself.
    PlayerX = NextX = 630;
    PlayerY = NextY = 200;
    Facing = DirLeft;
    EnemyState = 1;
    EnemyX = 620;
    EnemyY = 200;
    TestPlayerHits();
    EXPECT_EQ(PlayerX, 655) << "pushed right from 630 to 655 for the rest of the frame";
    WrapPlayer();
    EXPECT_EQ(PlayerX, -9) << "the next frame's wrap brings it to -9";
}

struct PenaltyCase {
    const char* name;
    int score, level, dx, dy, end;  // shot at (PlayerX - 2 + dx, PlayerY + 1 + dy)
};

// The charge is 2 * Level and is taken only from a score of at least 2, yet it may go below zero:
// 2 at level 3 becomes 2 - 6 = -4. It applies only while the shot is exactly at its firing
// position, so one pixel off in either axis costs nothing.
TEST_F(HitsTest, ShotPenalty) {
    const PenaltyCase cases[] = {
        {"score 10, level 1, shot just fired", 10, 1, 0, 0, 8},
        {"score 2, level 3: below zero", 2, 3, 0, 0, -4},
        {"score 1: no charge", 1, 1, 0, 0, 1},
        {"score 0: no charge", 0, 2, 0, 0, 0},
        {"score -4: no charge", -4, 3, 0, 0, -4},
        {"shot one px off in x", 10, 1, 1, 0, 10},
        {"shot one px off in y", 10, 1, 0, -1, 10},
    };
    for (const PenaltyCase& c : cases) {
        // Each case sets all the values it depends on, so none carries over from the case before.
        PlayerX = 200;
        PlayerY = 100;
        ShotX = PlayerX - 2 + c.dx;
        ShotY = PlayerY + 1 + c.dy;
        Score = c.score;
        Level = c.level;
        ApplyShotPenalty();
        EXPECT_EQ(Score, c.end) << "ApplyShotPenalty, " << c.name;
    }
}

// A score that only equals the high score already sets HiScoreReached. After that the two part
// ways: the score can fall again, for example through the shot's cost, while HiScore and the flag
// stay.
TEST_F(HitsTest, HighScoreFollowsTheScoreAndKeepsItsPeak) {
    HiScore = 0;
    Score = 0;
    UpdateHiScore();
    EXPECT_EQ(HiScoreReached, 1) << "score 0 against a high score of 0: a tie counts";

    ResetPlayState();
    HiScore = 50;
    Score = 49;
    UpdateHiScore();
    EXPECT_EQ(HiScoreReached, 0) << "score below the high score";
    Score = 60;
    UpdateHiScore();
    EXPECT_EQ(HiScore, 60) << "score above the high score raises it";
    Score = 58;
    UpdateHiScore();
    EXPECT_EQ(HiScore, 60) << "a score falling after its peak leaves the high score";
    EXPECT_EQ(HiScoreReached, 1) << "the flag stays once set";
}

// One frame's hit steps in their order in the play loop.
void HitSteps() {
    // The order decides the results below. Shots come first, so a kill is scored with the lives
    // before any loss and a dead enemy cannot hit. The penalty comes after the player's hits and
    // so sees the knocked-back position, and the high score comes last to take in the frame's
    // final score.
    TestShotHits();
    RollRespawn();
    TestPlayerHits();
    ApplyShotPenalty();
    UpdateHiScore();
}

TEST_F(HitsTest, FrameCasesAcrossTheHitSteps) {
    // A kill and a bullet hit in one frame: the kill scores with Lives before the hit.
    Lives = 3;
    Level = 2;
    EnemyState = 1;
    EnemyX = EnemyY = 300;
    ShotX = ShotY = 300;
    BulletsActive = 1;
    BulletDir[0] = DirUp;
    BulletX[0] = PlayerX;
    BulletY[0] = PlayerY;
    HitSteps();
    // 30 for three lives plus 10 for level 2. Had the bullet been tested first, two lives would
    // have given only 30.
    EXPECT_EQ(Score, 40) << "kill and bullet hit at Lives 3, Level 2: 40 points";
    EXPECT_EQ(Lives, 2) << "kill and bullet hit: Lives 2 afterwards";

    // An enemy killed while it touches the figure does not hit it.
    ResetPlayState();
    // Enemy, figure and shot share one position, so both hit tests would succeed; the kill puts
    // the enemy into its waiting state before the second one runs.
    EnemyState = 1;
    EnemyX = PlayerX;
    EnemyY = PlayerY;
    ShotX = PlayerX;
    ShotY = PlayerY;
    HitSteps();
    EXPECT_EQ(Lives, 3) << "an enemy killed in this frame does not hit";

    // A boss defeated while a bullet hits: the extra life comes first.
    ResetPlayState();
    Lives = 5;
    Kills = 10;
    EnemyState = 2;
    BossActive = 1;
    // Nine hits are already counted, so the shot at offset (50, 50) is the tenth.
    BossHits = 9;
    BossX = PlayerX;
    BossY = PlayerY;
    ShotX = PlayerX + 50;
    ShotY = PlayerY + 50;
    BulletsActive = 1;
    BulletDir[5] = DirRight;
    BulletX[5] = PlayerX;
    BulletY[5] = PlayerY;
    HitSteps();
    EXPECT_EQ(BossActive, 0) << "the tenth boss hit defeats it";
    // The defeat's extra life is lost to the limit of 5, then the bullet takes one: 5, 5, 4. In
    // the other order the result would be 5, 4, 5.
    EXPECT_EQ(Lives, 4) << "defeat at Lives 5 and a bullet hit: Lives 4";
    EXPECT_EQ(BulletDir[5], BulletFree) << "the bullet hit instead of the defeated boss";

    // A shot fired in a frame in which the figure is hit costs nothing.
    ResetPlayState();
    Score = 10;
    // This is the firing position, which would normally be charged. The bullet's knock-back moves
    // the figure 25 pixels away before ApplyShotPenalty compares the two, so they no longer match.
    ShotX = PlayerX - 2;
    ShotY = PlayerY + 1;
    EnemyState = 1;
    EnemyX = PlayerX + 200;  // the shot misses it
    EnemyY = PlayerY;
    BulletsActive = 1;
    BulletDir[0] = DirUp;
    BulletX[0] = PlayerX;
    BulletY[0] = PlayerY;
    HitSteps();
    EXPECT_EQ(Score, 10) << "a shot fired in the frame of a hit is not charged";
}

// The second hit needs the first push to leave the figure in reach: at 125 its offset from the
// enemy is 25, still within 30. At 150 it is 50, so a third call would not hit.
TEST_F(HitsTest, NoGraceAfterAHit) {
    PlayerX = NextX = 100;
    PlayerY = NextY = 110;
    Facing = DirLeft;
    EnemyState = 1;
    EnemyX = EnemyY = 100;
    TestPlayerHits();
    TestPlayerHits();
    EXPECT_EQ(PlayerX, 150) << "hit twice in two frames: pushed to 125, then 150";
    EXPECT_EQ(Lives, 1) << "two lives in two frames";
}

}  // namespace
