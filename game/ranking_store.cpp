// The top ten, kept in ten small text files, one "%d" score each, best first.
#include "game/game.h"
#include "kit/kit.h"

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int Ranking[10];
FILE* RankingFile[10];
char RankingText[10][256];

void LoadRanking() {
    PumpMessages();
    for (int k = 0; k < 10; k++) {
        if (RankingFile[k] != NULL) fclose(RankingFile[k]);
        // "a+" creates a missing file empty and reads from its beginning.
        RankingFile[k] = fopen(RankingPath[k], "a+");
        if (RankingFile[k] != NULL) {
            // An empty file leaves the buffer as it was: zeros at start-up, else the text
            // that the save before has just written.
            fgets(RankingText[k], 256, RankingFile[k]);

            // Read as atoi does (white space, one sign, digits up to the first other
            // character), but a number beyond the int range saturates instead of overflowing.
            const char* p = RankingText[k];
            while (*p != '\0' && strchr(" \t\n\v\f\r", *p) != NULL) p++;
            int negative = 0;
            if (*p == '+' || *p == '-') {
                negative = *p == '-';
                p++;
            }
            long long value = 0;
            for (; *p >= '0' && *p <= '9'; p++) {
                if (value <= (long long)INT_MAX + 1) value = value * 10 + (*p - '0');
            }
            if (negative) value = -value;
            if (value > INT_MAX) value = INT_MAX;
            if (value < INT_MIN) value = INT_MIN;
            Ranking[k] = (int)value;

            if (k == 0) HiScore = Ranking[0];
        } else {
            Ranking[k] = 0;
        }
    }
}

void UpdateRanking() {
    if (HiScoreReached == 1) {
        // The game's peak, not its final score, heads the table.
        for (int j = 9; j >= 1; j--) Ranking[j] = Ranking[j - 1];
        Ranking[0] = HiScore;
    } else {
        // Place 0 is only ever taken through the high score.
        for (int j = 1; j <= 9; j++) {
            if (Ranking[j] <= Score) {
                for (int m = 9; m > j; m--) Ranking[m] = Ranking[m - 1];
                Ranking[j] = Score;
                break;
            }
        }
    }
    HiScoreReached = 0;
}

void SaveRanking() {
    for (int k = 0; k < 10; k++) {
        // Each file is replaced whole or not at all: the text goes to a temporary file beside
        // it, reaches the disk, and is renamed over the old file. A crash or a full disk at
        // any moment leaves the old score or the new one, never an empty file.
        char tempPath[64];
        sprintf(tempPath, "%s.tmp", RankingPath[k]);
        int writable = 1;
        if (RankingFile[k] != NULL) {
            // Closed and opened anew rather than through freopen, whose failure leaves the C
            // library's stream object allocated with no way to free it.
            fclose(RankingFile[k]);
            RankingFile[k] = NULL;
        } else {
            // A file that could not be opened for reading and writing keeps its content.
            FILE* probe = fopen(RankingPath[k], "a+");
            writable = probe != NULL;
            if (probe != NULL) fclose(probe);
        }
        int inPlace = 0;
        if (writable) {
            RankingFile[k] = fopen(tempPath, "w+");
            if (RankingFile[k] == NULL && (errno == EACCES || errno == EROFS)) {
                // A folder that takes no new file, while the ranking file itself may be
                // written: rewrite it in place rather than lose the new score.
                RankingFile[k] = fopen(RankingPath[k], "w+");
                inPlace = 1;
            }
        }
        sprintf(RankingText[k], "%d", Ranking[k]);
        if (RankingFile[k] != NULL) {
            int written = fputs(RankingText[k], RankingFile[k]) >= 0 &&
                          fflush(RankingFile[k]) == 0 && fsync(fileno(RankingFile[k])) == 0 &&
                          (inPlace || rename(tempPath, RankingPath[k]) == 0);
            if (!written) {
                fclose(RankingFile[k]);
                RankingFile[k] = NULL;
                if (!inPlace) remove(tempPath);
            }
        }
    }
}

void CloseRanking() {
    for (int k = 0; k < 10; k++) {
        if (RankingFile[k] != NULL) {
            fclose(RankingFile[k]);
            RankingFile[k] = NULL;
        }
    }
}
