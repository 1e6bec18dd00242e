// The start sequence before every game: black, the still field, the bouncing marker with its
// sound, and the start picture growing out of the screen's centre. It reads no key.
#include "game/game.h"
#include "kit/kit.h"

#include <stdio.h>

void RunStartSequence() {
    ClearDrawScreen();
    PresentScreen();
    WaitMilliseconds(1000);

    DrawStartField();
    PresentScreen();
    WaitMilliseconds(500);

    const int markerY[8] = {200, 210, 220, 230, 240, 230, 220, 210};
    StartPass = 0;
    do {
        PumpMessages();
        for (int step = 0; step < 8; step++) {
            // The bounce sound starts as the marker passes from 220 to 230 on its way down.
            if (step == 3) PlayWaveFile(BounceSoundFile, PlayOnce);
            DrawStartField();
            DrawGraph(245, markerY[step], MarkerGraph, 1);
            PresentScreen();
            WaitMilliseconds(125);
            ClearDrawScreen();
        }
        StartPass++;
    } while (StartPass <= 2);

    PlayWaveFile(StartSoundFile, PlayOnce);
    // Squares of side 100, 200, 400 and 800 around the centre; the last one is clipped.
    for (int step = 0; step < 4; step++) {
        DrawStartField();
        if (step == 0) DrawGraph(270, 190, StartGraph, 1);
        if (step == 1) DrawExtendGraph(220, 140, 420, 340, StartGraph, 1);
        if (step == 2) DrawExtendGraph(120, 40, 520, 440, StartGraph, 1);
        if (step == 3) DrawExtendGraph(-80, -160, 720, 640, StartGraph, 1);
        PresentScreen();
        WaitMilliseconds(100);
        ClearDrawScreen();
    }
}

void DrawStartField() {
    PumpMessages();
    DrawGraph(FieldX, FieldY, FieldGraph, 1);
    DrawGraph(PlayerX, PlayerY, PlayerGraph[PlayerCell], 1);
    sprintf(ScoreText, "SCORE:%d", Score);
    DrawString(10, 10, ScoreText, GetColor(255, 255, 255), 0);
    sprintf(HiScoreText, "HI-SCORE:%d", HiScore);
    DrawString(280, 10, HiScoreText, GetColor(255, 255, 255), 0);
    DrawGraph(9, 428, PanelGraph, 1);
    // Always three full icons: the field is drawn before a game, whatever Lives holds.
    DrawGraph(13, 435, LifeOnGraph, 1);
    DrawGraph(43, 435, LifeOnGraph, 1);
    DrawGraph(73, 435, LifeOnGraph, 1);
    DrawGraph(103, 435, LifeOffGraph, 1);
    DrawGraph(133, 435, LifeOffGraph, 1);
    DrawGraph(0, 0, FrameGraph, 1);
}
