// The program frame: start-up, the outer loop of title, start sequence and play, and the quit
// path.
#include "game/game.h"
#include "kit/kit.h"

#include <stdio.h>

int BackGraph;
int BackPieceGraph[4];
int MenuStartGraph;
int MenuRankingGraph;
int MenuQuitGraph;
int OpeningGraph[5];
int TitleGraph;
int CursorGraph;
int RankingHeadGraph;
int ShotGraph;
int PlayerGraph[16];
int EnemyGraph;
int BossGraph;
int FieldGraph;
int BulletGraph;
int LifeOnGraph;
int LifeOffGraph;
int PanelGraph;
int FrameGraph;
int BulletTopGraph;
int EnemyTopGraph;
int MarkerGraph;
int StartGraph;
int KillSound;
int ShotSound;
int HitSound;

// The loads of the asset table, in its order. No load result is tested: a missing picture
// just draws nothing.
void LoadAssets() {
    BackGraph = LoadGraph(BackGraphFile);
    LoadDivGraph(BackGraphFile, 4, 2, 2, 320, 240, BackPieceGraph);
    MenuStartGraph = LoadGraph(MenuStartGraphFile);
    MenuRankingGraph = LoadGraph(MenuRankingGraphFile);
    MenuQuitGraph = LoadGraph(MenuQuitGraphFile);
    for (int i = 0; i < 5; i++) OpeningGraph[i] = LoadGraph(OpeningGraphFile[i]);
    TitleGraph = LoadGraph(TitleGraphFile);
    CursorGraph = LoadGraph(CursorGraphFile);
    RankingHeadGraph = LoadGraph(RankingHeadGraphFile);
    ShotGraph = LoadGraph(ShotGraphFile);
    LoadDivGraph(PlayerGraphFile, 16, 4, 4, 16, 25, PlayerGraph);
    EnemyGraph = LoadGraph(EnemyGraphFile);
    BossGraph = LoadGraph(BossGraphFile);
    FieldGraph = LoadGraph(FieldGraphFile);
    BulletGraph = LoadGraph(BulletGraphFile);
    LifeOnGraph = LoadGraph(LifeOnGraphFile);
    LifeOffGraph = LoadGraph(LifeOffGraphFile);
    PanelGraph = LoadGraph(PanelGraphFile);
    FrameGraph = LoadGraph(FrameGraphFile);
    BulletTopGraph = LoadGraph(BulletTopGraphFile);
    EnemyTopGraph = LoadGraph(EnemyTopGraphFile);
    MarkerGraph = LoadGraph(MarkerGraphFile);
    StartGraph = LoadGraph(StartGraphFile);
    KillSound = LoadSoundFile(KillSoundFile);
    ShotSound = LoadSoundFile(ShotSoundFile);
    HitSound = LoadSoundFile(HitSoundFile);
}

int WinMain(void*, void*, char*, int) {
    SetScreenMode(640, 480, 16);
    SetWindowCaption("Quenloft");
    if (InitializeKit() == -1) return -1;
    PumpMessages();
    SetDrawScreen(-2);
    SetDrawScreen(-2);
    SetDrawScreen(-2);
    // Every image keeps the transparent colour set when it is created, so this comes first.
    SetTransColor(255, 0, 255);
    LoadRanking();

    LoadAssets();
    PlayMusicFile(MusicFile, PlayLoop);

    for (;;) {
        RunTitle();
        if (QuitRequested == 0) {
            ResetMenuState();
            RunStartSequence();
        }
        // Returns at once when the title ended with a quit.
        RunPlayLoop();
        if (QuitRequested == 1) break;

        // A lost game: enter it, write the files, and read them back for the next title.
        UpdateRanking();
        SaveRanking();
        ResetPlayState();
        PumpMessages();
        LoadRanking();
    }

    // A game left with Esc is not entered into the ranking.
    SaveRanking();
    DeleteAllGraph();
    DeleteAllSounds();
    CloseRanking();
    ShutdownKit();
    remove(LogFile);
    return 0;
}
