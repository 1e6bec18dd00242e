// The ranking screen: the top ten over the title picture until a key is pressed and released.
#include "game/game.h"
#include "kit/kit.h"

#include <stdio.h>

void ShowRanking() {
    // Drawn over the menu pass's picture, without a clear.
    DrawGraph(0, 0, BackGraph, 1);
    DrawGraph(91, 285, MenuStartGraph, 1);
    DrawGraph(47, 345, MenuRankingGraph, 1);
    DrawGraph(119, 405, MenuQuitGraph, 1);
    DrawGraph(0, 0, TitleGraph, 1);
    DrawGraph(111, 80, RankingHeadGraph, 1);

    sprintf(HiScoreText, "HI-SCORE");
    DrawString(290, 95, HiScoreText, GetColor(255, 255, 255), 0);

    sprintf(RankingText[0], "1ST          %d", Ranking[0]);
    DrawString(120, 150, RankingText[0], GetColor(255, 255, 255), 0);
    sprintf(RankingText[1], "2ND          %d", Ranking[1]);
    DrawString(120, 200, RankingText[1], GetColor(255, 255, 255), 0);
    sprintf(RankingText[2], "3RD          %d", Ranking[2]);
    DrawString(120, 250, RankingText[2], GetColor(255, 255, 255), 0);
    sprintf(RankingText[3], "4TH          %d", Ranking[3]);
    DrawString(120, 300, RankingText[3], GetColor(255, 255, 255), 0);
    sprintf(RankingText[4], "5TH          %d", Ranking[4]);
    DrawString(120, 350, RankingText[4], GetColor(255, 255, 255), 0);
    sprintf(RankingText[5], "6TH          %d", Ranking[5]);
    DrawString(320, 150, RankingText[5], GetColor(255, 255, 255), 0);
    sprintf(RankingText[6], "7TH          %d", Ranking[6]);
    DrawString(320, 200, RankingText[6], GetColor(255, 255, 255), 0);
    sprintf(RankingText[7], "8TH          %d", Ranking[7]);
    DrawString(320, 250, RankingText[7], GetColor(255, 255, 255), 0);
    sprintf(RankingText[8], "9TH          %d", Ranking[8]);
    DrawString(320, 300, RankingText[8], GetColor(255, 255, 255), 0);
    sprintf(RankingText[9], "-TH          %d", Ranking[9]);
    DrawString(320, 350, RankingText[9], GetColor(255, 255, 255), 0);

    PresentScreen();
    // Returns only once everything is released again, so the key cannot act on the menu.
    WaitForKeyPress();
    ClearDrawScreen();
    DrawTitlePicture();
    PresentScreen();
    WaitMilliseconds(100);
}
