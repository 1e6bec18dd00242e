/*
 * Plays the game from WinMain under a fixed seed, with a call hook and a key script. The hook
 * records the loaded scores and notices the lost game; the key script reads that same flag to
 * change from Z to Esc. Both results live in file-level state that stays readable after the run.
 */
#include "tests/robustness/game_run.h"

#include "game/game.h"
#include "tests/testkit/testkit.h"

#include <filesystem>

#include <string.h>

namespace {
LoadedRanking atStartUp;
bool lost = false;
}  // namespace

bool GameOverReached() {
    return lost;
}

const LoadedRanking& RankingAtStartUp() {
    return atStartUp;
}

int RunGame(Course course, const std::function<void(long number, const char* name)>& onCall,
            RunLimits limits) {
    testkit::Reset();
    testkit::SetRecording(false);
    testkit::SetSeed(20240611u);
    testkit::StopAtPresent(limits.maxPresents);

    static bool captured;
    lost = false;
    captured = false;
    testkit::SetCallHook([onCall](long number, const testkit::Call& call) {
        // Only the first LoadGraph counts, as the ranking may change later in the run.
        if (!captured && call.name == "LoadGraph") {
            captured = true;
            memcpy(atStartUp.ranking, Ranking, sizeof atStartUp.ranking);
            atStartUp.hiScore = HiScore;
        }
        // The game-over display holds the last frame for two seconds.
        if (call.name == "WaitMilliseconds" && !call.args.empty() && call.args[0] == 2000) {
            lost = true;
        }
        // The caller comes last, so it already sees the state this call has changed.
        if (onCall) onCall(number, call.name.c_str());
    });
    testkit::SetKeyScript([course](int, int code) {
        if (course == Course::QuitAtTitle || lost) return code == KeyEsc;
        return code == KeyZ;
    });
    // Reaching maxPresents surfaces as this exception and becomes -100.
    try {
        return WinMain(nullptr, nullptr, nullptr, 0);
    } catch (const testkit::RunStopped&) {
        return -100;
    }
}

std::string StrayDataFiles() {
    namespace fs = std::filesystem;
    std::error_code error;
    std::string stray;
    // Without a data folder the iterator is at its end at once, and the result is "".
    for (const auto& entry : fs::directory_iterator("data", error)) {
        std::string name = entry.path().filename().string();
        bool known = false;
        for (int n = 1; n <= 42 && !known; n++) known = name == std::to_string(n) + ".dat";
        if (!known) stray += name + " ";
    }
    return stray;
}
