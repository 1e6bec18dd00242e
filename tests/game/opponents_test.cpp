// The enemy's life cycle, the boss's arrival, the chase step, the fire rules, the bullets and
// the respawn roll, with their draws of random numbers.
#include "tests/game/game_fixture.h"

#include <algorithm>

namespace {

// Records which random draws the opponents' code makes, besides the state it leaves. Tests that
// need the drawn values run a RandomMirror on the same seed next to the game.
class OpponentsTest : public GameTest {
   protected:
    void SetUp() override {
        GameTest::SetUp();
        AssignHandles();
    }
    // Returns the bound passed to each RandomUpTo call, in call order, not the number drawn. An
    // empty list proves that no draw was made since the call log was last cleared.
    static std::vector<int> Draws() {
        std::vector<int> ns;
        for (const auto& call : testkit::CallsNamed("RandomUpTo")) ns.push_back(call.args[0]);
        return ns;
    }
};

// One start and one expected end, used for the enemy and the boss alike. ChaseAxis 0 steps in x, 1
// steps in y, and the cases with 2 and 10 expect no step.
struct ChaseCase {
    const char* name;
    int axis, speed, x, y, playerX, playerY, endX, endY;
};

// The step is Speed pixels towards the player and is not cut short at the target. At speed 3 with
// the player at x 101, an opponent at 100 goes to 103, and from 103 it goes back to 100. It stands
// still on the axis only when the coordinates are equal.
TEST_F(OpponentsTest, ChaseStepOfEnemyAndBoss) {
    const ChaseCase cases[] = {
        {"x towards the right", 0, 1, 100, 100, 300, 50, 101, 100},
        {"x towards the left", 0, 2, 100, 100, 30, 300, 98, 100},
        {"x level with the player, far in y", 0, 1, 100, 100, 100, 400, 100, 100},
        {"y downwards", 1, 1, 100, 100, 0, 300, 100, 101},
        {"y upwards at speed 4", 1, 4, 100, 100, 0, 10, 100, 96},
        {"y level with the player", 1, 1, 100, 100, 400, 100, 100, 100},
        {"speed 3, player 1 px right: passes it", 0, 3, 100, 100, 101, 100, 103, 100},
        {"speed 3, player 2 px left: passes back", 0, 3, 103, 100, 101, 100, 100, 100},
        {"axis 2: no step", 2, 1, 100, 100, 300, 300, 100, 100},
        {"axis 10: no step", 10, 1, 100, 100, 300, 300, 100, 100},
    };
    for (const ChaseCase& c : cases) {
        ResetPlayState();
        ChaseAxis = c.axis;
        Speed = c.speed;
        PlayerX = c.playerX;
        PlayerY = c.playerY;
        // Enemy and boss are both made active here, which normal play excludes, so that one pass
        // checks that both follow the same chase rule.
        EnemyState = 1;
        EnemyX = c.x;
        EnemyY = c.y;
        BossActive = 1;
        BossX = c.x;
        BossY = c.y;
        MoveEnemy();
        MoveBoss();
        EXPECT_EQ(EnemyX, c.endX) << "enemy chase, " << c.name << ": x";
        EXPECT_EQ(EnemyY, c.endY) << "enemy chase, " << c.name << ": y";
        EXPECT_EQ(BossX, c.endX) << "boss chase, " << c.name << ": x";
        EXPECT_EQ(BossY, c.endY) << "boss chase, " << c.name << ": y";
    }
    EXPECT_TRUE(Draws().empty()) << "the chase draws no random number";
}

TEST_F(OpponentsTest, SpawnDrawsXThenYAndTakesNoStep) {
    // The mirror yields the same numbers as the game only if it starts from the same seed and is
    // asked for the same bounds in the same order: 640 for x, then 480 for y.
    RandomMirror mirror(77);
    testkit::SetSeed(77);
    EnemyState = 0;
    ChaseAxis = 0;
    PlayerX = 5000;  // far to the right, so a chase step would show
    MoveEnemy();
    EXPECT_EQ(Draws(), (std::vector<int>{640, 480})) << "spawn draws RandomUpTo(640), (480)";
    EXPECT_EQ(EnemyX, mirror.UpTo(640)) << "spawn x is the first draw, unmoved";
    EXPECT_EQ(EnemyY, mirror.UpTo(480)) << "spawn y is the second draw";
    EXPECT_EQ(EnemyState, 1) << "the spawned enemy is active";
}

// State 2 is the boss's time and 3 to 99 are waiting values. MoveEnemy must leave them alone,
// because RollRespawn is what brings a waiting enemy back to state 0.
TEST_F(OpponentsTest, WaitingOrBossTimeEnemyDoesNothing) {
    for (int state : {2, 3, 57, 99}) {
        EnemyState = state;
        EnemyX = 10;
        EnemyY = 20;
        MoveEnemy();
        EXPECT_EQ(EnemyState, state) << "MoveEnemy with EnemyState " << state << ": unchanged";
        EXPECT_EQ(EnemyX, 10) << "MoveEnemy with EnemyState " << state << ": x kept";
    }
    EXPECT_TRUE(Draws().empty()) << "no draw for a waiting enemy";
}

TEST_F(OpponentsTest, BossArrivesAtItsPlaceWithoutAStep) {
    BossDue = 1;
    // Stale coordinates and a player far to the left make mistakes visible: a kept position would
    // show 7 and 9, and a chase step on arrival would show an x below 480.
    BossX = 7;
    BossY = 9;
    ChaseAxis = 0;
    PlayerX = 0;
    MoveBoss();
    EXPECT_EQ(BossX, 480) << "arrival x";
    EXPECT_EQ(BossY, 360) << "arrival y";
    EXPECT_EQ(BossActive, 1) << "the boss is on the field";
    EXPECT_EQ(BossDue, 0) << "the call is answered";
}

// The draws field tells how far FireBullets got: an empty list means it stopped before the roll,
// one entry means it rolled but placed nothing, and further entries come from placing the bullet.
struct FireCase {
    const char* name;
    int bulletCount, kills, enemyState, bossActive;
    std::vector<int> busySlots;
    std::vector<int> draws;  // with Speed 50, so the enemy's roll is RandomUpTo(0), always 0
    int slot;                // slot filled, or -1
};

// The roll comes before the slot search, so with all slots busy one draw is still made. A
// BulletCount of 10 still lets the enemy fire and 11 does not, which is why ten counted with slot
// 6 free fills that slot.
TEST_F(OpponentsTest, FireRulesAndTheSlotSearch) {
    const FireCase cases[] = {
        {"enemy before the tenth kill", 0, 9, 1, 0, {}, {}, -1},
        {"enemy from the tenth kill", 0, 10, 1, 0, {}, {0, 3}, 0},
        {"enemy not on the field", 0, 10, 3, 0, {}, {}, -1},
        {"eleven counted", 11, 10, 1, 0, {}, {}, -1},
        {"ten counted, slot 6 free", 10, 10, 1, 0, {0, 1, 2, 3, 4, 5, 7, 8, 9}, {0, 3}, 6},
        {"first free slot wins", 2, 10, 1, 0, {0, 1, 3}, {0, 3}, 2},
        {"all slots busy", 10, 10, 1, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0}, -1},
        {"boss before the tenth kill", 0, 9, 2, 1, {}, {}, -1},
        {"boss all busy", 10, 10, 2, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1}, -1},
    };
    for (const FireCase& c : cases) {
        ResetPlayState();
        testkit::Reset();
        // Speed 50 makes the enemy's bound 50 - 50 = 0, so its roll always succeeds and the cases
        // need no chosen seed. The boss case needs none either: with every slot busy, just one
        // draw follows whatever the roll gives.
        Speed = 50;
        BulletCount = c.bulletCount;
        Kills = c.kills;
        EnemyState = c.enemyState;
        EnemyX = 100;
        EnemyY = 200;
        BossActive = c.bossActive;
        BulletSlot = 7;  // left from an earlier fire
        for (int slot : c.busySlots) {
            BulletDir[slot] = DirLeft;
            BulletX[slot] = BulletY[slot] = 300;
        }
        FireBullets();
        EXPECT_EQ(Draws(), c.draws) << "FireBullets, " << c.name << ": draws";
        if (c.slot >= 0) {
            EXPECT_EQ(BulletX[c.slot], 110) << "FireBullets, " << c.name << ": EnemyX + 10";
            EXPECT_EQ(BulletY[c.slot], 210) << "FireBullets, " << c.name << ": EnemyY + 10";
            // The direction depends on the seed, which is left open here, so only its range can be
            // checked.
            EXPECT_GE(BulletDir[c.slot], 0) << "FireBullets, " << c.name << ": a direction";
            EXPECT_LE(BulletDir[c.slot], 3) << "FireBullets, " << c.name << ": a direction";
            EXPECT_EQ(BulletSlot, c.slot) << "FireBullets, " << c.name << ": BulletSlot";
            EXPECT_EQ(BulletsActive, 1) << "FireBullets, " << c.name << ": BulletsActive";
            EXPECT_EQ(BulletCount, c.bulletCount + 1) << "FireBullets, " << c.name << ": count";
        } else {
            EXPECT_EQ(BulletCount, c.bulletCount) << "FireBullets, " << c.name << ": count kept";
            // The 7 set above must survive: BulletSlot changes only when a free slot was found.
            EXPECT_EQ(BulletSlot, 7) << "FireBullets, " << c.name << ": BulletSlot kept";
            for (int i = 0; i < 10; i++) {
                bool busy =
                    std::find(c.busySlots.begin(), c.busySlots.end(), i) != c.busySlots.end();
                EXPECT_EQ(BulletDir[i], busy ? DirLeft : BulletFree)
                    << "FireBullets, " << c.name << ": slot " << i << " unchanged";
            }
        }
    }
}

TEST_F(OpponentsTest, EnemyFiresOnlyOnARollOfZero) {
    for (int roll : {0, 1, 48}) {
        testkit::Reset();
        ResetPlayState();
        // After ResetPlayState Speed is 1, so the first bound is 50 - 1 = 49. The seed is chosen
        // so that this very draw gives the wanted roll, and nothing may draw before FireBullets.
        SeedFirstDraw(49, roll);
        Kills = 10;
        EnemyState = 1;
        FireBullets();
        EXPECT_EQ(BulletCount, roll == 0 ? 1 : 0) << "enemy fire roll RandomUpTo(49) gave " << roll;
        EXPECT_EQ(Draws().size(), roll == 0 ? 2u : 1u)
            << "draws after a roll of " << roll << ": the direction only on 0";
    }
}

TEST_F(OpponentsTest, EnemyRollIsFiftyMinusSpeed) {
    // The bound is passed on without a lower limit: speed 49 gives 1 and speed 52 gives -2.
    for (int speed : {1, 49, 52}) {
        testkit::Reset();
        ResetPlayState();
        Speed = speed;
        Kills = 10;
        EnemyState = 1;
        FireBullets();
        ASSERT_FALSE(Draws().empty()) << "enemy fire test at Speed " << speed;
        EXPECT_EQ(Draws()[0], 50 - speed) << "enemy roll RandomUpTo(50 - Speed) at " << speed;
    }
}

TEST_F(OpponentsTest, BossBulletStartsInItsSquareWithDrawsInOrder) {
    // The boss fires on a roll of 0 from RandomUpTo(1). The seed that gives it is handed to the
    // mirror, so that the numbers after the roll can be predicted.
    std::uint32_t seed = SeedFirstDraw(1, 0);
    RandomMirror mirror(seed);
    // Discards the roll, which the game draws first. Without this step the mirror would be one
    // draw behind in every check below.
    mirror.UpTo(1);
    Kills = 10;
    EnemyState = 2;
    BossActive = 1;
    BossX = 480;
    BossY = 360;
    FireBullets();
    EXPECT_EQ(Draws(), (std::vector<int>{1, 120, 120, 3})) << "boss fire draws 1, 120, 120, 3";
    // Each check takes the next number from the mirror, so these three must stay in the game's
    // order: x, y, direction.
    EXPECT_EQ(BulletX[0], 480 + mirror.UpTo(120)) << "boss bullet x = BossX + first 120 draw";
    EXPECT_EQ(BulletY[0], 360 + mirror.UpTo(120)) << "boss bullet y = BossY + second draw";
    EXPECT_EQ(BulletDir[0], mirror.UpTo(3)) << "boss bullet direction = the draw of 3";
    EXPECT_EQ(BulletCount, 1) << "one bullet counted";
}

struct BulletCase {
    const char* name;
    int dir, speed, x, y, endX, endY;  // OffScreenPos in both: freed
};

// A bullet moves Speed pixels and is then tested against the edge it flies towards: 480 at the
// bottom, 640 on the right, -10 at the top and left. At speed 3 a bullet at x -7 reaches -10 and
// is freed. The other axis is not looked at, so one falling at x 700 flies on.
TEST_F(OpponentsTest, BulletsFlyAndLeaveAtTheShotsBounds) {
    const BulletCase cases[] = {
        {"down to 479", DirDown, 1, 110, 478, 110, 479},
        {"down to 480", DirDown, 1, 110, 479, OffScreenPos, OffScreenPos},
        {"up to -9", DirUp, 1, 110, -8, 110, -9},
        {"up to -10", DirUp, 1, 110, -9, OffScreenPos, OffScreenPos},
        {"left to -10 at speed 3", DirLeft, 3, -7, 50, OffScreenPos, OffScreenPos},
        {"right to 639 at speed 2", DirRight, 2, 637, 50, 639, 50},
        {"right to 640", DirRight, 1, 639, 50, OffScreenPos, OffScreenPos},
        {"down outside the screen in x", DirDown, 1, 700, 100, 700, 101},
    };
    for (const BulletCase& c : cases) {
        ResetPlayState();
        Speed = c.speed;
        BulletsActive = 1;
        BulletCount = 1;
        BulletDir[4] = c.dir;
        BulletX[4] = c.x;
        BulletY[4] = c.y;
        MoveBullets();
        bool freed = c.endX == OffScreenPos;
        EXPECT_EQ(BulletX[4], c.endX) << "bullet " << c.name << ": x";
        EXPECT_EQ(BulletY[4], c.endY) << "bullet " << c.name << ": y";
        EXPECT_EQ(BulletDir[4], freed ? BulletFree : c.dir) << "bullet " << c.name << ": dir";
        EXPECT_EQ(BulletCount, freed ? 0 : 1) << "bullet " << c.name << ": count";
        EXPECT_EQ(BulletsActive, freed ? 0 : 1) << "bullet " << c.name << ": active";
        // A bullet that leaves is also taken off BulletCount in the same pass, so the count of
        // freed bullets is back at 0 when MoveBullets returns.
        EXPECT_EQ(BulletsFreed, 0) << "bullet " << c.name << ": freed count consumed";
    }
}

TEST_F(OpponentsTest, MoveBulletsSubtractsABulletFreedByAHit) {
    BulletsActive = 1;
    BulletCount = 3;
    // BulletCount still includes the bullet freed by the hit. MoveBullets settles both kinds
    // together: 3 - 1 - 1 = 1, and because that is not 0, BulletsActive stays set.
    BulletsFreed = 1;  // slot freed by a player hit since the last pass
    BulletDir[0] = DirDown;
    BulletX[0] = 10;
    BulletY[0] = 479;  // leaves in this pass
    BulletDir[1] = DirUp;
    BulletX[1] = BulletY[1] = 100;
    MoveBullets();
    EXPECT_EQ(BulletCount, 1) << "3 counted, 1 freed by the hit, 1 in the pass: 1 left";
    EXPECT_EQ(BulletsActive, 1) << "one bullet still flies";
    EXPECT_EQ(BulletY[1], 99) << "the live bullet moved once";
}

TEST_F(OpponentsTest, InactiveBulletsDoNotMove) {
    // The slot holds a live direction, so the BulletsActive flag alone decides that nothing moves.
    BulletDir[0] = DirDown;
    BulletX[0] = BulletY[0] = 100;
    MoveBullets();
    EXPECT_EQ(BulletY[0], 100) << "MoveBullets with BulletsActive 0 moves nothing";
}

TEST_F(OpponentsTest, RespawnRoll) {
    // State 0 is about to spawn, 1 is on the field and 2 belongs to the boss. A roll in any of
    // them would disturb the enemy's cycle or use up a random number.
    for (int state : {0, 1, 2}) {
        EnemyState = state;
        RollRespawn();
        EXPECT_EQ(EnemyState, state) << "RollRespawn leaves EnemyState " << state;
    }
    EXPECT_TRUE(Draws().empty()) << "no roll for states 0 to 2";

    std::uint32_t seed = SeedFirstDraw(96, 96);
    EnemyState = 3;
    RollRespawn();
    EXPECT_EQ(EnemyState, 0) << "a draw of 96 (seed " << seed << ") brings the enemy back";

    RandomMirror mirror(5);
    testkit::SetSeed(5);
    EnemyState = 99;
    RollRespawn();
    int draw = mirror.UpTo(96);
    // The new state does not depend on the old one: a draw of 10 gives 14 from any waiting state.
    // No draw leads back to 3, as the smallest result of a failed roll is 4.
    EXPECT_EQ(EnemyState, draw == 96 ? 0 : 4 + draw) << "waiting enemy: 4 + RandomUpTo(96)";
}

}  // namespace
