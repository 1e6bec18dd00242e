/*
 * Runs the game's own functions in fixed sequences, so the benchmarks time real play. startGame
 * comes first, since the others need the kit and the loaded assets, and stopGame comes last.
 * setBusyFrame overwrites the game's global play state, which playOneFrame then reads and
 * advances; call it again to get the same frame back. menuPass works with the title picture and
 * BlinkCount instead.
 */
#include "bench/game_session.h"

#include "game/game.h"
#include "kit/kit.h"

namespace bench {

bool startGame() {
    SetScreenMode(640, 480, 16);
    SetWindowCaption("Quenloft");
    if (InitializeKit() == -1) return false;
    PumpMessages();
    SetDrawScreen(-2);
    SetTransColor(255, 0, 255);
    LoadRanking();
    LoadAssets();
    PlayMusicFile(MusicFile, PlayLoop);
    return true;
}

void stopGame() {
    DeleteAllGraph();
    DeleteAllSounds();
    CloseRanking();
    ShutdownKit();
}

void setBusyFrame() {
    FieldX = 0;
    FieldY = 0;
    PlayerX = 300;
    PlayerY = 240;
    NextX = PlayerX;
    NextY = PlayerY;
    PlayerCell = 9;
    EnemyState = 1;
    EnemyX = 120;
    EnemyY = 410;
    BossActive = 1;
    BossX = 420;
    BossY = 120;
    ShotActive = 1;
    ShotX = 306;
    ShotY = 180;
    ShotDir = DirUp;
    BulletsActive = 1;
    for (int i = 0; i < 10; i++) {
        // Spread along a diagonal inside the 640 x 480 screen: bullet 0 at (40, 60), bullet 9 at
        // (535, 339).
        BulletX[i] = 40 + 55 * i;
        BulletY[i] = 60 + 31 * i;
        BulletDir[i] = i % 4;
    }
    BulletCount = 10;
    Lives = 5;
    Score = 1234560;
    HiScore = 9876540;
}

void playOneFrame() {
    PumpMessages();
    MovePlayer();
    UpdateShot();
    WrapPlayer();
    MoveEnemy();
    MoveBoss();
    FireBullets();
    MoveBullets();
    DrawScene();
    TestShotHits();
    RollRespawn();
    TestPlayerHits();
    ApplyShotPenalty();
    UpdateHiScore();
    DrawStatusBar();
    ChaseAxis = RandomUpTo(10);
    // A long run must not end in the game over: keep a life.
    if (Lives == 0) Lives = 3;
    DrawOverlay();
    PresentScreen();
    ClearDrawScreen();
    if (IsKeyDown(KeyEsc)) QuitRequested = 1;
}

void menuPass() {
    PumpMessages();
    ClearDrawScreen();
    DrawTitlePicture();
    if (BlinkCount >= 40) DrawGraph(32, 272, CursorGraph, 1);
    IsKeyDown(KeyDown);
    IsKeyDown(KeyUp);
    IsKeyDown(KeyZ);
    IsKeyDown(KeyEsc);
    PresentScreen();
    // Runs 0 to 79 and round again; the cursor shows in passes 40 to 79, half of them.
    BlinkCount = (BlinkCount + 1) % 80;
}

}  // namespace bench
