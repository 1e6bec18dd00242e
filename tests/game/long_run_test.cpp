// A long replay: more than ten thousand frames of scripted keys, from WinMain to its return,
// with the play state's invariants checked after every frame.
#include "tests/game/game_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using LongRunTest = GameTest;

// A mix of random keys and a hunter that lines up with its target and fires, so the run
// reaches kills, bosses, bullets and lost games.
bool HunterHolds(int code) {
    int targetX = 0, targetY = 0;
    // An enemy in state 1 is preferred to the boss as the target. With neither on the field no key
    // is held, so the figure stands still until something arrives.
    if (EnemyState == 1) {
        targetX = EnemyX;
        targetY = EnemyY;
    } else if (BossActive == 1) {
        targetX = BossX + 60;
        targetY = BossY + 60;
        // Keep out of the boss's reach while lining up.
        int dx = PlayerX - BossX;
        // A dx from -59 to 179 counts as too close, and the hunter runs to the nearer side with X
        // held instead of firing. With BossX 480 and PlayerX 500, dx is 20, so Left and X are
        // held.
        if (dx > -60 && dx < 180) return code == (dx < 60 ? KeyLeft : KeyRight) || code == KeyX;
    } else {
        return false;
    }
    int dy = targetY - PlayerY;
    // Height is corrected first, one arrow at a time. The 6 px tolerance is wider than the 3 px
    // walking step, so the figure settles instead of swinging around the target's height.
    if (std::abs(dy) > 6) return code == (dy < 0 ? KeyUp : KeyDown);
    // The sideways arrow also turns the figure, and a shot takes the figure's facing, so Z has to
    // go with it to fire towards the target.
    return code == (targetX < PlayerX ? KeyLeft : KeyRight) || code == KeyZ;
}

// The answer depends on the two arguments alone, so separate key reads with the same frame agree
// and the replay repeats exactly.
bool RandomHolds(int frame, int code) {
    // Keys change every six frames; each of the six keys is held with a chance of 1 in 3.
    unsigned h = static_cast<unsigned>(frame / 6) * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    const int keys[6] = {KeyUp, KeyLeft, KeyRight, KeyDown, KeyX, KeyZ};
    // Each key looks at h from a different bit on. With h = 8, Up gives 8 % 3 = 2 and Left gives
    // 1, both released, while the other four give 0 and are held.
    for (int i = 0; i < 6; i++) {
        if (keys[i] == code) return (h >> (3 * i)) % 3 == 0;
    }
    return false;
}

// Returns the text of the first broken rule, or an empty string when all hold. It reads the play
// state without changing it, so it can run inside a hook.
std::string BrokenInvariant() {
    if (NextX != PlayerX || NextY != PlayerY) return "NextX, NextY equal PlayerX, PlayerY";
    if (ShotActive != 0 && ShotActive != 1) return "ShotActive is a flag";
    // A shot that leaves loses just the coordinate that crossed the edge: from (100, 0) upwards it
    // ends at (100, OffScreenPos). Hence one coordinate off screen is enough.
    if (ShotActive == 0 && ShotX != OffScreenPos && ShotY != OffScreenPos) {
        return "an inactive shot has a coordinate at OffScreenPos";
    }
    int live = 0;
    for (int i = 0; i < 10; i++) {
        if (BulletDir[i] == BulletFree) {
            if (BulletX[i] != OffScreenPos || BulletY[i] != OffScreenPos) {
                return "free slot " + std::to_string(i) + " lies at OffScreenPos";
            }
        } else if (BulletDir[i] < 0 || BulletDir[i] > 3) {
            return "slot " + std::to_string(i) + " holds a direction or BulletFree";
        } else {
            live++;
        }
    }
    // A hit frees a slot at once but leaves BulletCount alone until the next MoveBullets. With 3
    // counted and 1 freed by a hit, 2 slots must be live.
    if (BulletCount - BulletsFreed != live) return "BulletCount - BulletsFreed counts live slots";
    if (Lives < 0 || Lives > 5) return "Lives from 0 to 5";
    if (PlayerCell < 0 || PlayerCell > 15) return "PlayerCell from 0 to 15";
    for (int count : {WalkCountUp, WalkCountDown, WalkCountLeft, WalkCountRight}) {
        if (count < 0 || count > 31) return "walking counters from 0 to 31";
    }
    if (HiScore < Score) return "HiScore not below Score";
    if (BossDue == 1 && BossActive == 1) return "BossDue and BossActive never both";
    if ((BossDue == 1 || BossActive == 1) && EnemyState != 2) return "EnemyState 2 with a boss";
    // The top value comes from the respawn roll, 4 + 95 = 99; a draw of 96 gives 0 instead.
    if (EnemyState < 0 || EnemyState > 99) return "EnemyState from 0 to 99";
    if (BossHits < 0 || BossHits > 9) return "BossHits from 0 to 9";
    if (Level != Speed) return "Level and Speed rise together";
    if (FieldX != 0 || FieldY != 0) return "the field stays at (0, 0)";
    return "";
}

TEST_F(LongRunTest, TwelveThousandFramesKeepTheInvariants) {
    testkit::SetSeed(1234567);
    testkit::SetRecording(false);
    testkit::StopAtPresent(400000);
    const int frameTarget = 12000;
    int frames = 0;
    int gamesLost = 0;
    int maxKills = 0;
    int maxLevel = 1;
    int bulletFrames = 0;
    bool inPlay = false;
    std::string broken;
    // The hook follows the game through its calls: the wave file marks the start of play, and the
    // two-second wait marks a lost game.
    testkit::SetCallHook([&](long, const testkit::Call& call) {
        if (call.name == "PlayWaveFile" && call.text == "./data/32.dat") inPlay = true;
        if (call.name == "WaitMilliseconds" && call.args[0] == 2000) {
            inPlay = false;
            gamesLost++;
        }
        // RandomUpTo(10) comes once per frame, after all its moves and hits.
        if (call.name == "RandomUpTo" && call.args[0] == 10) {
            frames++;
            maxKills = std::max(maxKills, Kills);
            maxLevel = std::max(maxLevel, Level);
            bulletFrames += BulletsActive;
            std::string what = BrokenInvariant();
            // Just the first failure is kept, since later ones may merely follow from it.
            if (!what.empty() && broken.empty()) {
                broken = "frame " + std::to_string(frames) + ": " + what;
            }
        }
    });
    testkit::SetKeyScript([&](int presents, int code) {
        // Once the target is reached Esc is the one key held, and it stays held, so every later
        // read of it sees it until WinMain returns.
        if (frames >= frameTarget) return code == KeyEsc;
        if (!inPlay) return code == KeyZ;  // start every game from the title's first pass
        if (code == KeyEsc) return false;
        // Blocks of 400 frames: 0 to 1199 belong to the hunter, 1200 to 1599 to the random keys,
        // and then the pattern repeats.
        return (frames / 400) % 4 != 3 ? HunterHolds(code) : RandomHolds(presents, code);
    });
    int result = 0;
    try {
        result = WinMain(nullptr, nullptr, nullptr, 0);
    } catch (const testkit::RunStopped& stop) {
        FAIL() << "the run did not end by itself after " << stop.presents << " presents";
    }
    EXPECT_EQ(result, 0) << "WinMain at the end of the long run";
    EXPECT_TRUE(broken.empty()) << "invariant broken at " << broken;
    EXPECT_GE(frames, frameTarget) << "frames played";
    EXPECT_GE(gamesLost, 1) << "the run lost games and started new ones";
    EXPECT_GE(maxKills, 10) << "the run reached the boss";
    EXPECT_GE(maxLevel, 2) << "the run defeated a boss";
    EXPECT_GE(bulletFrames, 1) << "the run saw enemy bullets";
    RecordProperty("frames", frames);
    RecordProperty("games_lost", gamesLost);
    RecordProperty("max_kills", maxKills);
    RecordProperty("max_level", maxLevel);
    std::printf(
        "long run: %d frames, %d games lost, %d kills at most, level %d at most, "
        "%d frames with bullets\n",
        frames, gamesLost, maxKills, maxLevel, bulletFrames);
}

}  // namespace
