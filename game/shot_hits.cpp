// The shot against the enemy and the boss: kills, points, the boss's call and its defeat.
#include "game/game.h"
#include "kit/kit.h"

void TestShotHits() {
    // Neither test reads ShotActive: a shot off the field has a coordinate at OffScreenPos,
    // which lies outside both windows.
    if (EnemyState == 1) {
        int a = ShotX - EnemyX;
        int b = ShotY - EnemyY;
        if ((a >= -10 && a <= 10 && b >= 0 && b <= 24) ||
            (a >= 0 && a <= 24 && b >= -10 && b <= 10)) {
            PlaySoundHandle(KillSound, PlayOnce);
            Score += 10 * (Lives + Level) - 10;
            Kills++;
            ShotActive = 0;
            ShotX = OffScreenPos;
            ShotY = OffScreenPos;
            EnemyState = 3;
            // Every tenth kill calls the boss; no enemy comes until it is defeated.
            if (Kills % 10 == 0) {
                BossDue = 1;
                EnemyState = 2;
            }
        }
    }
    if (BossActive == 1) {
        int a = ShotX - BossX;
        int b = ShotY - BossY;
        if ((a >= -10 && a <= 120 && b >= 0 && b <= 120) ||
            (a >= 0 && a <= 120 && b >= -10 && b <= 120)) {
            BossHits++;
            ShotActive = 0;
            ShotX = OffScreenPos;
            ShotY = OffScreenPos;
        }
    }
    if (BossActive == 1 && BossHits == 10) {
        PlaySoundHandle(KillSound, PlayOnce);
        EnemyState = 3;
        Score += 10 * Level * (Lives + 9);
        Level++;
        Speed++;
        BossActive = 0;
        BossHits = 0;
        if (Lives < 5) Lives++;
    }
}
