/*
 * Forks the probe program once per run in its own WorkDir and turns the five clock readings it
 * leaves in a file into phase lengths. runOnce handles a single run, while measureStartup gathers
 * the runs that succeeded and reduces each phase to its median. The parent's start time and the
 * child's readings can be subtracted because both come from CLOCK_MONOTONIC, which all processes
 * share.
 */
#include "bench/startup_runs.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/work_dir.h"

namespace bench {
namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 4, 1, 3, 2 gives 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Run {
    double total = 0;
    double init = 0;
    double loads = 0;
    double toWait = 0;
    double present = 0;
    double wait = 0;
};

bool runOnce(const std::string& probe, const std::string& dataParent, Run& run) {
    const WorkDir work(dataParent);
    const std::filesystem::path out = work.path() / "probe.txt";
    const long long started = nowNs();
    const pid_t child = fork();
    if (child == 0) {
        // The directory changes before execl, so a relative probe path would be looked up from the
        // work directory.
        if (chdir(work.path().c_str()) != 0) _exit(127);
        setenv("XDG_RUNTIME_DIR", work.runtimeDir().c_str(), 1);
        setenv("QUENLOFT_PROBE_OUT", out.c_str(), 1);
        execl(probe.c_str(), probe.c_str(), static_cast<char*>(nullptr));
        // _exit skips destructors, so a failed child does not delete the directory the parent
        // still holds.
        _exit(127);
    }
    if (child < 0) return false;
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream file(out);
    long long initialized = 0, musicStarted = 0, waitStart = 0, waitEnd = 0, presented = 0;
    // A missing or short file marks the run as failed; the exit status is not consulted.
    if (!(file >> initialized >> musicStarted >> waitStart >> waitEnd >> presented)) return false;
    const auto ms = [](long long ns) { return static_cast<double>(ns) / 1e6; };
    run.wait = ms(waitEnd - waitStart);
    // With init 200, loads 300, toWait 10, wait 500 and present 20, this gives 1030 - 500 = 530.
    run.total = ms(presented - started) - run.wait;
    run.init = ms(initialized - started);
    run.loads = ms(musicStarted - initialized);
    run.toWait = ms(waitStart - musicStarted);
    run.present = ms(presented - waitEnd);
    return true;
}

}  // namespace

StartupFigures measureStartup(const std::string& probe, const std::string& dataParent, int runs) {
    std::vector<double> total, init, loads, toWait, present, wait;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!runOnce(probe, dataParent, run)) {
            std::fprintf(stderr, "start-up run %d did not reach its first present\n", i + 1);
            continue;
        }
        total.push_back(run.total);
        init.push_back(run.init);
        loads.push_back(run.loads);
        toWait.push_back(run.toWait);
        present.push_back(run.present);
        wait.push_back(run.wait);
    }
    StartupFigures figures;
    figures.runs = static_cast<int>(total.size());
    // Without a successful run the figures stay zero, and min_element below would have nothing to
    // point at.
    if (total.empty()) return figures;
    figures.medianMs = median(total);
    figures.initMs = median(init);
    figures.loadsMs = median(loads);
    figures.toWaitMs = median(toWait);
    figures.presentMs = median(present);
    figures.waitMs = median(wait);
    figures.fastestMs = *std::min_element(total.begin(), total.end());
    figures.slowestMs = *std::max_element(total.begin(), total.end());
    return figures;
}

}  // namespace bench
