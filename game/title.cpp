// One visit of the title: the opening animation, then the menu of start, ranking and quit.
#include "game/game.h"
#include "kit/kit.h"

int MenuCursor;
int BlinkCount;
int DownLock;
int UpLock;
int MenuDone;

void RunTitle() {
    // No key is read during the opening.
    PumpMessages();
    ClearDrawScreen();
    WaitMilliseconds(1000);

    // The background's quarters slide in from the screen's corners.
    DrawGraph(-240, -180, BackPieceGraph[0], 1);
    DrawGraph(560, -180, BackPieceGraph[1], 1);
    DrawGraph(-240, 420, BackPieceGraph[2], 1);
    DrawGraph(560, 420, BackPieceGraph[3], 1);
    PresentScreen();
    WaitMilliseconds(80);
    ClearDrawScreen();

    DrawGraph(-160, -120, BackPieceGraph[0], 1);
    DrawGraph(480, -120, BackPieceGraph[1], 1);
    DrawGraph(-160, 360, BackPieceGraph[2], 1);
    DrawGraph(480, 360, BackPieceGraph[3], 1);
    PresentScreen();
    WaitMilliseconds(80);
    ClearDrawScreen();

    DrawGraph(-80, -60, BackPieceGraph[0], 1);
    DrawGraph(400, -60, BackPieceGraph[1], 1);
    DrawGraph(-80, 300, BackPieceGraph[2], 1);
    DrawGraph(400, 300, BackPieceGraph[3], 1);
    PresentScreen();
    WaitMilliseconds(80);
    ClearDrawScreen();

    DrawGraph(0, 0, BackGraph, 1);
    PresentScreen();
    WaitMilliseconds(1500);
    ClearDrawScreen();

    // Frames 1 to 5 forwards, a hold on the last, then back to frame 1.
    const int frames[9] = {0, 1, 2, 3, 4, 3, 2, 1, 0};
    const int waits[9] = {80, 80, 80, 80, 1000, 30, 30, 30, 30};
    for (int i = 0; i < 9; i++) {
        DrawGraph(0, 0, BackGraph, 1);
        DrawGraph(0, 0, OpeningGraph[frames[i]], 1);
        PresentScreen();
        WaitMilliseconds(waits[i]);
        ClearDrawScreen();
    }

    DrawGraph(0, 0, BackGraph, 1);
    DrawGraph(0, 0, TitleGraph, 1);
    PresentScreen();
    WaitMilliseconds(1000);

    // Drawn over what the last present left, without a clear.
    DrawTitlePicture();
    PresentScreen();
    WaitMilliseconds(100);

    while (MenuDone == 0) {
        PumpMessages();
        ClearDrawScreen();
        DrawTitlePicture();
        if (BlinkCount >= 40) {
            if (MenuCursor == 0) DrawGraph(32, 272, CursorGraph, 1);
            if (MenuCursor == 1) DrawGraph(32, 336, CursorGraph, 1);
            if (MenuCursor == 2) DrawGraph(32, 400, CursorGraph, 1);
        }
        // A lock-out holds back only its own key's repeats; a press clears the other's.
        if (DownLock == 0 && IsKeyDown(KeyDown)) {
            MenuCursor = (MenuCursor + 1) % 3;
            DownLock = 1;
            UpLock = 0;
            WaitMilliseconds(100);
        }
        if (UpLock == 0 && IsKeyDown(KeyUp)) {
            MenuCursor = (MenuCursor + 2) % 3;
            UpLock = 1;
            DownLock = 0;
            WaitMilliseconds(100);
        }
        if (IsKeyDown(KeyZ)) {
            if (MenuCursor == 0) {
                MenuDone = 1;
            } else if (MenuCursor == 1) {
                ShowRanking();
            } else if (MenuCursor == 2) {
                MenuDone = 1;
                QuitRequested = 1;
            }
        }
        if (IsKeyDown(KeyEsc)) {
            MenuDone = 1;
            QuitRequested = 1;
        }
        PresentScreen();
        BlinkCount++;
        // Counted in passes, so a held arrow repeats every 49 passes.
        if (DownLock >= 1) {
            DownLock++;
            if (DownLock == 50) DownLock = 0;
        }
        if (UpLock >= 1) {
            UpLock++;
            if (UpLock == 50) UpLock = 0;
        }
        if (BlinkCount == 80) BlinkCount = 0;
    }
}

void DrawTitlePicture() {
    DrawGraph(0, 0, BackGraph, 1);
    DrawGraph(0, 0, TitleGraph, 1);
    DrawGraph(91, 285, MenuStartGraph, 1);
    DrawGraph(47, 345, MenuRankingGraph, 1);
    DrawGraph(119, 405, MenuQuitGraph, 1);
}

void ResetMenuState() {
    MenuDone = 0;
    MenuCursor = 0;
    UpLock = 0;
    DownLock = 0;
    BlinkCount = 0;
}
