// Whole runs of the game from WinMain to its return, on the recording test kit, driven by a
// key script.
#pragma once

#include <functional>
#include <string>

enum class Course {
    QuitAtTitle,       // Esc held from the start: the title quits at once
    LostGameThenQuit,  // Z held until the first game is lost, then Esc on the next title
};

struct RunLimits {
    int maxPresents = 200000;  // a run that does not end by then is stopped
};

// Runs WinMain with a fresh test kit and the course's keys; `onCall` (may be empty) sees every
// kit call with its number. Returns WinMain's result, or -100 when the run was stopped.
int RunGame(Course course, const std::function<void(long number, const char* name)>& onCall,
            RunLimits limits = {});

// True from the game-over display of the first lost game on (inside `onCall` too).
bool GameOverReached();

// The scores as the game holds them right after its start-up load (captured at the first
// image load); valid after a RunGame.
struct LoadedRanking {
    int ranking[10];
    int hiScore;
};
const LoadedRanking& RankingAtStartUp();

// Entries of data/ other than the 42 data files, e.g. temporary files a save left behind;
// "" when there are none.
std::string StrayDataFiles();
