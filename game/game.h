// The game: constants, asset table, state and every game operation.
//
// The game is plain functions without arguments or results over global ints. The play state is
// put back to its start values by ResetPlayState after every lost game; the menu state, the
// ranking store, the asset handles, QuitRequested and HiScore keep their values across games.
#pragma once

#include <stdio.h>

// ---- Constants ---------------------------------------------------------------------------
const int OffScreenPos = 1280;  // a shot or bullet coordinate that no figure on the field matches
const int BulletFree = 4;       // BulletDir of a free bullet slot

// Directions of the figure's facing, the shot and the bullets.
const int DirDown = 0;
const int DirUp = 1;
const int DirLeft = 2;
const int DirRight = 3;

// Keyboard scan codes, as IsKeyDown takes them.
const int KeyEsc = 1;
const int KeyZ = 44;
const int KeyX = 45;
const int KeyUp = 200;
const int KeyLeft = 203;
const int KeyRight = 205;
const int KeyDown = 208;

// Play types of the sound and music calls.
const int PlayOnce = 1;
const int PlayLoop = 3;

// ---- Asset table, in load order ----------------------------------------------------------
const char* const BackGraphFile = "./data/1.dat";  // whole, and again as four quarters
const char* const MenuStartGraphFile = "./data/2.dat";
const char* const MenuRankingGraphFile = "./data/3.dat";
const char* const MenuQuitGraphFile = "./data/4.dat";
const char* const OpeningGraphFile[5] = {"./data/5.dat", "./data/6.dat", "./data/7.dat",
                                         "./data/8.dat", "./data/9.dat"};
const char* const TitleGraphFile = "./data/10.dat";
const char* const CursorGraphFile = "./data/11.dat";
const char* const RankingHeadGraphFile = "./data/12.dat";
const char* const ShotGraphFile = "./data/13.dat";
const char* const PlayerGraphFile = "./data/14.dat";  // 16 cells of 16 x 25, four rows of four
const char* const EnemyGraphFile = "./data/15.dat";
const char* const BossGraphFile = "./data/16.dat";
const char* const FieldGraphFile = "./data/17.dat";
const char* const BulletGraphFile = "./data/18.dat";
const char* const LifeOnGraphFile = "./data/19.dat";
const char* const LifeOffGraphFile = "./data/20.dat";
const char* const PanelGraphFile = "./data/21.dat";
const char* const FrameGraphFile = "./data/22.dat";
const char* const BulletTopGraphFile = "./data/23.dat";
const char* const EnemyTopGraphFile = "./data/24.dat";
const char* const MarkerGraphFile = "./data/25.dat";
const char* const StartGraphFile = "./data/26.dat";
const char* const KillSoundFile = "./data/27.dat";
const char* const ShotSoundFile = "./data/28.dat";
const char* const HitSoundFile = "./data/29.dat";
const char* const MusicFile = "./data/30.dat";
const char* const BounceSoundFile = "./data/31.dat";  // loaded anew by each play
const char* const StartSoundFile = "./data/32.dat";   // loaded anew by each play

// The top ten, best first, one score per file.
const char* const RankingPath[10] = {
    "./data/33.dat", "./data/34.dat", "./data/35.dat", "./data/36.dat", "./data/37.dat",
    "./data/38.dat", "./data/39.dat", "./data/40.dat", "./data/41.dat", "./data/42.dat"};

const char* const LogFile = "./AppLog.txt";  // the kit's log, removed on the way out

// ---- Asset handles (written once at start-up) --------------------------------------------
extern int BackGraph;
extern int BackPieceGraph[4];  // top-left, top-right, bottom-left, bottom-right
extern int MenuStartGraph;
extern int MenuRankingGraph;
extern int MenuQuitGraph;
extern int OpeningGraph[5];
extern int TitleGraph;
extern int CursorGraph;
extern int RankingHeadGraph;
extern int ShotGraph;
extern int PlayerGraph[16];  // cell = row * 4 + column; rows: up, right, down, left
extern int EnemyGraph;
extern int BossGraph;
extern int FieldGraph;
extern int BulletGraph;
extern int LifeOnGraph;
extern int LifeOffGraph;
extern int PanelGraph;
extern int FrameGraph;
extern int BulletTopGraph;
extern int EnemyTopGraph;
extern int MarkerGraph;
extern int StartGraph;
extern int KillSound;
extern int ShotSound;
extern int HitSound;

// ---- Play state --------------------------------------------------------------------------
// Player and shot.
extern int PlayerX, PlayerY;
extern int NextX, NextY;  // equal to PlayerX, PlayerY at every frame boundary
extern int PlayerCell;
extern int WalkCountUp, WalkCountDown, WalkCountLeft, WalkCountRight;
extern int Facing;
extern int ShotActive;
extern int ShotX, ShotY;  // while no shot flies, at least one of them is OffScreenPos
extern int ShotDir;

// Enemy, boss and bullets.
extern int EnemyState;  // 0 enters, 1 on the field, 2 boss due or on the field, 3+ waiting
extern int EnemyX, EnemyY;
extern int ChaseAxis;  // 0 along x, 1 along y, 2..10 no step
extern int BossDue;
extern int BossActive;
extern int BossX, BossY;
extern int BulletX[10], BulletY[10];
extern int BulletDir[10];  // a Direction, or BulletFree
extern int BulletsActive;
extern int BulletCount;  // live bullets, plus those freed since the last MoveBullets
extern int BulletsFreed;
extern int BulletSlot;

// Kills, level, score, lives.
extern int Kills;
extern int BossHits;
extern int Level;
extern int Speed;
extern int Score;
extern int Lives;
extern int HiScoreReached;

// Drawing and the start sequence.
extern int FieldX, FieldY;
extern int StartPass;

// Kept across games: ResetPlayState leaves these alone.
extern int QuitRequested;
extern int HiScore;

// ---- Menu state --------------------------------------------------------------------------
extern int MenuCursor;  // 0 start, 1 ranking, 2 quit
extern int BlinkCount;  // passes modulo 80; the cursor shows from 40 on
extern int DownLock;    // 0: Down is read; else passes since the last accepted Down
extern int UpLock;
extern int MenuDone;

// ---- Ranking store -----------------------------------------------------------------------
extern int Ranking[10];
extern FILE* RankingFile[10];
extern char RankingText[10][256];

// ---- Text buffers ------------------------------------------------------------------------
extern char ScoreText[256];
extern char HiScoreText[256];

// ---- Operations --------------------------------------------------------------------------
// The entry point, called by main as the C runtime's start-up would; its arguments are unused.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
void LoadAssets();  // every picture and sound effect, into its handle

void ResetPlayState();

void RunPlayLoop();
void DrawScene();
void DrawStatusBar();
void DrawOverlay();
void ShowGameOver();

void MovePlayer();
void UpdateShot();
void WrapPlayer();

void MoveEnemy();
void MoveBoss();
void FireBullets();
void MoveBullets();
void RollRespawn();

void TestShotHits();

void TestPlayerHits();
void ApplyShotPenalty();
void UpdateHiScore();

void LoadRanking();
void UpdateRanking();
void SaveRanking();
void CloseRanking();

void RunTitle();
void DrawTitlePicture();
void ResetMenuState();

void ShowRanking();

void RunStartSequence();
void DrawStartField();
