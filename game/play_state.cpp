// The play state: every variable of the game in progress, and its reset between games.
#include "game/game.h"

// Start values here are the values of the first game; ResetPlayState writes the same ones.
int PlayerX = 29, PlayerY = 29;
// WrapPlayer copies these over PlayerX and PlayerY every frame, so a position set in only one pair
// would be lost or overwritten.
int NextX = 29, NextY = 29;
// Row 2, column 1 (2 * 4 + 1): a cell of the down row, matching Facing.
int PlayerCell = 9;
int WalkCountUp = 0, WalkCountDown = 0, WalkCountLeft = 0, WalkCountRight = 0;
int Facing = DirDown;
int ShotActive = 0;
int ShotX = OffScreenPos, ShotY = OffScreenPos;
int ShotDir = 0;

// Starts out waiting, so the first enemy also has to come through RollRespawn.
int EnemyState = 3;
int EnemyX = 0, EnemyY = 0;
int ChaseAxis = 0;
int BossDue = 0;
int BossActive = 0;
int BossX = 0, BossY = 0;
int BulletX[10] = {OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos,
                   OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos};
int BulletY[10] = {OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos,
                   OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos, OffScreenPos};
int BulletDir[10] = {BulletFree, BulletFree, BulletFree, BulletFree, BulletFree,
                     BulletFree, BulletFree, BulletFree, BulletFree, BulletFree};
int BulletsActive = 0;
int BulletCount = 0;
int BulletsFreed = 0;
int BulletSlot = 0;

int Kills = 0;
int BossHits = 0;
int Level = 1;
// At 1, FireBullets draws from 0 to 49, so an enemy able to fire does so about once in 50 frames.
int Speed = 1;
int Score = 0;
int Lives = 3;
int HiScoreReached = 0;

int FieldX = 0, FieldY = 0;
int StartPass = 0;

int QuitRequested = 0;
int HiScore = 0;

void ResetPlayState() {
    PlayerX = 29;
    PlayerY = 29;
    NextX = 29;
    NextY = 29;
    PlayerCell = 9;
    WalkCountUp = 0;
    WalkCountDown = 0;
    WalkCountLeft = 0;
    WalkCountRight = 0;
    Facing = DirDown;
    ShotActive = 0;
    ShotX = OffScreenPos;
    ShotY = OffScreenPos;
    ShotDir = 0;

    EnemyState = 3;
    EnemyX = 0;
    EnemyY = 0;
    ChaseAxis = 0;
    BossDue = 0;
    BossActive = 0;
    BossX = 0;
    BossY = 0;
    // Both parts matter: drawing and hit tests go by the coordinates of all ten slots, the search
    // for a free slot by BulletDir.
    for (int i = 0; i < 10; i++) {
        BulletX[i] = OffScreenPos;
        BulletY[i] = OffScreenPos;
        BulletDir[i] = BulletFree;
    }
    BulletsActive = 0;
    BulletCount = 0;
    // A bullet that takes the last life is counted here after the final MoveBullets; left
    // standing, it would be subtracted from the next game's BulletCount.
    BulletsFreed = 0;
    BulletSlot = 0;

    Kills = 0;
    BossHits = 0;
    Level = 1;
    Speed = 1;
    Score = 0;
    Lives = 3;
    HiScoreReached = 0;

    FieldX = 0;
    FieldY = 0;
    StartPass = 0;
}
