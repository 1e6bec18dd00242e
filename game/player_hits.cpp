// The figure against the enemy, the bullets and the boss; the shot's cost; the high score.
#include "game/game.h"
#include "kit/kit.h"

void TestPlayerHits() {
    // The first test that holds is the frame's only hit.
    int hit = 0;
    if (EnemyState == 1) {
        int dx = PlayerX - EnemyX;
        int dy = PlayerY - EnemyY;
        hit = dx >= -8 && dx <= 30 && dy >= -12 && dy <= 30;
    }
    // Free slots lie at OffScreenPos, out of reach, so all ten are visited.
    if (!hit && BulletsActive == 1) {
        for (int i = 0; i < 10 && !hit; i++) {
            int dx = PlayerX - BulletX[i];
            int dy = PlayerY - BulletY[i];
            if (dx >= -8 && dx <= 5 && dy >= -12 && dy <= 5) {
                BulletX[i] = OffScreenPos;
                BulletY[i] = OffScreenPos;
                BulletDir[i] = BulletFree;
                // BulletCount catches up in the next MoveBullets.
                BulletsFreed++;
                hit = 1;
            }
        }
    }
    if (!hit && BossActive == 1) {
        int dx = PlayerX - BossX;
        int dy = PlayerY - BossY;
        hit = dx >= -8 && dx <= 120 && dy >= -12 && dy <= 120;
    }
    if (!hit) return;

    PlaySoundHandle(HitSound, PlayOnce);
    Lives--;
    // Pushed back against its facing; the next frame's wrap brings it back onto the field.
    if (Facing == DirDown) {
        PlayerY -= 25;
        NextY = PlayerY;
    } else if (Facing == DirUp) {
        PlayerY += 25;
        NextY = PlayerY;
    } else if (Facing == DirLeft) {
        PlayerX += 25;
        NextX = PlayerX;
    } else if (Facing == DirRight) {
        PlayerX -= 25;
        NextX = PlayerX;
    }
}

void ApplyShotPenalty() {
    // The shot stands at its firing offset from the figure only in the frame it was fired.
    if (Score >= 2 && PlayerX == ShotX + 2 && PlayerY == ShotY - 1) Score -= 2 * Level;
}

void UpdateHiScore() {
    if (HiScore <= Score) {
        HiScore = Score;
        HiScoreReached = 1;
    }
}
