// The opponents: the enemy's life cycle, the boss's arrival, the chase step they share, the
// enemy bullets and the enemy's respawn roll. Random numbers are drawn in a fixed order per
// frame, so a seed and a key script fix the whole course of a game.
#include "game/game.h"
#include "kit/kit.h"

void MoveEnemy() {
    if (EnemyState == 1) {
        // The chase step: a whole Speed along one axis towards the player, none when level.
        if (ChaseAxis == 0) {
            int d = PlayerX - EnemyX;
            if (d > 0) EnemyX += Speed;
            if (d < 0) EnemyX -= Speed;
        } else if (ChaseAxis == 1) {
            int d = PlayerY - EnemyY;
            if (d > 0) EnemyY += Speed;
            if (d < 0) EnemyY -= Speed;
        }
    } else if (EnemyState == 0) {
        EnemyX = RandomUpTo(640);
        EnemyY = RandomUpTo(480);
        EnemyState = 1;
    }
}

void MoveBoss() {
    if (BossActive == 1) {
        // The same chase step as the enemy's.
        if (ChaseAxis == 0) {
            int d = PlayerX - BossX;
            if (d > 0) BossX += Speed;
            if (d < 0) BossX -= Speed;
        } else if (ChaseAxis == 1) {
            int d = PlayerY - BossY;
            if (d > 0) BossY += Speed;
            if (d < 0) BossY -= Speed;
        }
    }
    // The chase comes first, so an arriving boss stands still in its first frame.
    if (BossDue == 1) {
        BossX = 480;
        BossY = 360;
        BossActive = 1;
        BossDue = 0;
    }
}

void FireBullets() {
    // The count may still hold a bullet that hit the player last frame, hence 10 and not 9:
    // the slot search decides whether a slot is really free.
    if (BulletCount <= 10 && Kills >= 10 && EnemyState == 1) {
        if (RandomUpTo(50 - Speed) == 0) {
            // Ten busy slots fire nothing and leave BulletSlot on a real slot.
            int slot = 0;
            while (slot < 10 && BulletDir[slot] != BulletFree) slot++;
            if (slot < 10) {
                BulletSlot = slot;
                BulletX[BulletSlot] = EnemyX + 10;
                BulletY[BulletSlot] = EnemyY + 10;
                BulletDir[BulletSlot] = RandomUpTo(3);
                BulletsActive = 1;
                BulletCount++;
            }
        }
    }
    if (BulletCount <= 10 && Kills >= 10 && BossActive == 1) {
        if (RandomUpTo(1) == 0) {
            int slot = 0;
            while (slot < 10 && BulletDir[slot] != BulletFree) slot++;
            if (slot < 10) {
                BulletSlot = slot;
                BulletX[BulletSlot] = BossX + RandomUpTo(120);
                BulletY[BulletSlot] = BossY + RandomUpTo(120);
                BulletDir[BulletSlot] = RandomUpTo(3);
                BulletsActive = 1;
                BulletCount++;
            }
        }
    }
}

void MoveBullets() {
    if (BulletsActive != 1) return;
    for (int i = 0; i < 10; i++) {
        // Only the moving coordinate is tested against the shot's bounds.
        int gone = 0;
        if (BulletDir[i] == DirDown) {
            BulletY[i] += Speed;
            gone = BulletY[i] >= 480;
        } else if (BulletDir[i] == DirUp) {
            BulletY[i] -= Speed;
            gone = BulletY[i] <= -10;
        } else if (BulletDir[i] == DirLeft) {
            BulletX[i] -= Speed;
            gone = BulletX[i] <= -10;
        } else if (BulletDir[i] == DirRight) {
            BulletX[i] += Speed;
            gone = BulletX[i] >= 640;
        }
        if (gone) {
            BulletX[i] = OffScreenPos;
            BulletY[i] = OffScreenPos;
            BulletDir[i] = BulletFree;
            BulletsFreed++;
        }
    }
    // Also takes off a bullet that hit the player since the last pass.
    BulletCount -= BulletsFreed;
    BulletsFreed = 0;
    if (BulletCount == 0) BulletsActive = 0;
}

void RollRespawn() {
    // A waiting enemy comes back with a chance of 1 in 97 per frame.
    if (EnemyState >= 3) {
        EnemyState = 4 + RandomUpTo(96);
        if (EnemyState == 100) EnemyState = 0;
    }
}
