// Start-up of the real game: process start to the first present of the opening, less the
// opening's first wait, over several runs of the probe build of the game.
#pragma once

#include <string>

namespace bench {

struct StartupFigures {
    int runs = 0;          // that reached the first present
    double medianMs = 0;   // process start to first present, less the first wait
    double initMs = 0;     // process start to the end of InitializeKit (median)
    double loadsMs = 0;    // the end of InitializeKit to the music's start: ranking and loads
    double toWaitMs = 0;   // the music's start to the first wait
    double presentMs = 0;  // the first wait's end to the first present's end
    double waitMs = 0;     // the first wait itself (left out above)
    double fastestMs = 0;
    double slowestMs = 0;
};

// Each run in a fresh working directory (dataParent's data files linked in) with its own
// XDG_RUNTIME_DIR.
StartupFigures measureStartup(const std::string& probe, const std::string& dataParent, int runs);

}  // namespace bench
