// The play loop: one frame per display refresh, the frame's three layers of drawing, and the
// hold of the last frame of a lost game.
#include "game/game.h"
#include "kit/kit.h"

#include <stdio.h>

char ScoreText[256];
char HiScoreText[256];

void RunPlayLoop() {
    for (;;) {
        // Esc is read at the end of a frame; the quit takes effect before the next one.
        if (QuitRequested != 0) return;
        PumpMessages();
        MovePlayer();
        UpdateShot();
        WrapPlayer();
        MoveEnemy();
        MoveBoss();
        FireBullets();
        MoveBullets();
        // Drawn before the hit tests, so a hit is still shown where it happened.
        DrawScene();
        TestShotHits();
        RollRespawn();
        TestPlayerHits();
        ApplyShotPenalty();
        UpdateHiScore();
        DrawStatusBar();
        ChaseAxis = RandomUpTo(10);
        if (Lives == 0) {
            ShowGameOver();
            return;
        }
        DrawOverlay();
        PresentScreen();
        ClearDrawScreen();
        if (IsKeyDown(KeyEsc)) QuitRequested = 1;
    }
}

void DrawScene() {
    ClearDrawTarget();
    DrawGraph(FieldX, FieldY, FieldGraph, 1);
    DrawGraph(PlayerX, PlayerY, PlayerGraph[PlayerCell], 1);
    if (EnemyState == 1) DrawGraph(EnemyX, EnemyY, EnemyGraph, 1);
    if (BossActive == 1) DrawGraph(BossX, BossY, BossGraph, 1);
    if (ShotActive == 1) DrawGraph(ShotX, ShotY, ShotGraph, 1);
    // Free slots lie off screen, so all ten are drawn.
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) DrawGraph(BulletX[i], BulletY[i], BulletGraph, 1);
    }
    DrawGraph(9, 428, PanelGraph, 1);
    DrawGraph(0, 0, FrameGraph, 1);
}

void DrawStatusBar() {
    sprintf(ScoreText, "SCORE:%d", Score);
    DrawString(10, 10, ScoreText, GetColor(255, 255, 255), 0);
    sprintf(HiScoreText, "HI-SCORE:%d", HiScore);
    DrawString(280, 10, HiScoreText, GetColor(255, 255, 255), 0);
    DrawGraph(9, 428, PanelGraph, 1);
    for (int k = 1; k <= 5; k++) {
        DrawGraph(13 + 30 * (k - 1), 435, Lives >= k ? LifeOnGraph : LifeOffGraph, 1);
    }
}

void DrawOverlay() {
    DrawGraph(0, 0, FrameGraph, 1);
    // The enemy in the panel's corner stays visible above the frame and the status bar.
    if (EnemyY >= 398 && EnemyX <= 167 && EnemyState == 1) {
        DrawGraph(EnemyX, EnemyY, EnemyTopGraph, 1);
    }
    if (BulletsActive == 1) {
        for (int i = 0; i < 10; i++) DrawGraph(BulletX[i], BulletY[i], BulletTopGraph, 1);
    }
}

void ShowGameOver() {
    // The last frame, without its top layer, stays until the next title presents.
    PresentScreen();
    WaitMilliseconds(2000);
    ClearDrawTarget();
}
