// A process killed anywhere after a lost game or on the way out, or a disk that fills up during
// the save: every ranking file still holds a whole score, the old one or the new one.
#include "game/game.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/file_faults.h"
#include "tests/robustness/game_run.h"
#include "tests/robustness/work_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Scores below 0: the lost game beats the top one in its first frame, so the whole ranking
// moves down and every file has a new text.
const std::array<std::string, 10> kOld = {"-1000", "-2000", "-3000", "-4000", "-5000",
                                          "-6000", "-7000", "-8000", "-9000", "-10000"};

void WriteOld() {
    fs::create_directories("data");
    for (int k = 0; k < 10; k++) WriteBytes(RankingPath[k], kOld[k]);
    std::istringstream stray(StrayDataFiles());
    for (std::string name; stray >> name;) fs::remove_all(fs::path("data") / name);
}

std::array<std::string, 10> ReadRanking() {
    std::array<std::string, 10> texts;
    for (int k = 0; k < 10; k++) texts[k] = ReadBytes(RankingPath[k]);
    return texts;
}

// The files after a whole run without faults.
std::array<std::string, 10> NewRanking() {
    WriteOld();
    ChildResult child =
        RunInChild([](int) { return RunGame(Course::LostGameThenQuit, nullptr) == 0 ? 0 : 1; });
    EXPECT_TRUE(child.exited && child.exitCode == 0)
        << "the run without faults (lost game, then quit) ended with " << Describe(child);
    std::array<std::string, 10> texts = ReadRanking();
    for (int k = 0; k < 10; k++) {
        EXPECT_NE(texts[k], kOld[k]) << "the lost game should have changed " << RankingPath[k];
    }
    return texts;
}

// "" when every file is whole (old or new), else what is wrong.
std::string CheckWhole(const std::array<std::string, 10>& fresh, const std::string& when) {
    std::ostringstream problems;
    std::array<std::string, 10> texts = ReadRanking();
    for (int k = 0; k < 10; k++) {
        if (texts[k] != kOld[k] && texts[k] != fresh[k]) {
            problems << when << ": " << RankingPath[k] << " holds \"" << texts[k]
                     << "\", neither the old \"" << kOld[k] << "\" nor the new \"" << fresh[k]
                     << "\"\n";
        }
    }
    return problems.str();
}

std::string FirstLines(const std::string& text, int count) {
    std::istringstream lines(text);
    std::string first, line;
    int total = 0;
    while (std::getline(lines, line)) {
        if (++total <= count) first += line + "\n";
    }
    if (total > count) first += "... and " + std::to_string(total - count) + " more\n";
    return first;
}

// The fault points from the game-over display to the exit: every kit call and every file call,
// by name, from a run without faults.
std::vector<std::string> TraceAfterGameOver() {
    WriteOld();
    ChildResult child = RunInChild([](int reportFd) {
        static bool over = false;
        RunGame(Course::LostGameThenQuit, [](long, const char* name) {
            if (!over && GameOverReached()) {
                over = true;
                ArmFaults(0);
            }
            FaultPoint(name);
        });
        std::string report;
        for (const std::string& name : FaultPointTrace()) report += name + "\n";
        return write(reportFd, report.data(), report.size()) < 0 ? 1 : 0;
    });
    EXPECT_TRUE(child.exited && child.exitCode == 0) << "the traced run: " << Describe(child);
    std::vector<std::string> trace;
    std::istringstream lines(child.report);
    for (std::string line; std::getline(lines, line);) trace.push_back(line);
    return trace;
}

// Where to kill: at and around every file call, and a spread of the kit calls between them
// (the title's many drawing calls all meet the same files).
std::vector<long> KillPoints(const std::vector<std::string>& trace) {
    const long count = static_cast<long>(trace.size());
    std::vector<bool> chosen(static_cast<size_t>(count) + 1, false);
    for (long n = 1; n <= count; n++) {
        bool near = n <= 10 || n > count - 10 || n % 25 == 0;
        for (long d = -2; d <= 2 && !near; d++) {
            long m = n + d;
            near = m >= 1 && m <= count && trace[static_cast<size_t>(m - 1)].starts_with("file:");
        }
        chosen[static_cast<size_t>(n)] = near;
    }
    std::vector<long> points;
    for (long n = 1; n <= count; n++) {
        if (chosen[static_cast<size_t>(n)]) points.push_back(n);
    }
    return points;
}

// One child plays the lost game. At its game-over display it forks a grandchild per kill
// point N; each goes on from there and kills itself at point N. After each kill the child
// checks the files and puts the old ranking back for the next one.
TEST(SaveFaults, KilledAnywhereAfterALostGameLeavesWholeFiles) {
    WorkDir dir(true);
    const std::array<std::string, 10> fresh = NewRanking();
    const std::vector<std::string> trace = TraceAfterGameOver();
    const std::vector<long> points = KillPoints(trace);
    long fileCalls = std::count_if(trace.begin(), trace.end(), [](const std::string& name) {
        return name.starts_with("file:");
    });
    ASSERT_GT(fileCalls, 40) << "file calls from the game over to the exit: two saves of ten files"
                             << " and a reload";
    RecordProperty("KillPoints", static_cast<int>(points.size()));
    RecordProperty("FaultPoints", static_cast<int>(trace.size()));
    WriteOld();

    ChildResult child = RunInChild([&](int reportFd) {
        static bool forking = true;
        RunGame(Course::LostGameThenQuit, [&](long, const char* name) {
            FaultPoint(name);
            if (!forking || !GameOverReached()) return;
            forking = false;
            std::string problems;
            for (long n : points) {
                fflush(nullptr);
                pid_t pid = fork();
                if (pid == 0) {
                    ArmFaults(n);
                    FaultPoint(name);
                    return;  // the grandchild plays on
                }
                int status = 0;
                waitpid(pid, &status, 0);
                std::string at = "killed at point " + std::to_string(n) + " (before " +
                                 trace[static_cast<size_t>(n - 1)] + ")";
                if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
                    problems += at + ": ended with status " + std::to_string(status) + "\n";
                }
                problems += CheckWhole(fresh, at);
                WriteOld();
            }
            ssize_t ignored = write(reportFd, problems.data(), problems.size());
            (void)ignored;
            _exit(0);
        });
        _exit(3);  // a grandchild that outlived its kill point
        return 0;
    });
    ASSERT_TRUE(child.exited && child.exitCode == 0) << "the game-over child: " << Describe(child);
    EXPECT_EQ(child.report, "") << FirstLines(child.report, 12);
}

// The disk fills up: writes past `limit` bytes fail (EFBIG, SIGXFSZ ignored as a full disk
// gives no signal either). A score whose text does not fit keeps its old file.
TEST(SaveFaults, FullDiskKeepsTheOldRanking) {
    WorkDir dir(true);
    const std::array<std::string, 10> fresh = NewRanking();
    for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{3}, rlim_t{5}}) {
        WriteOld();
        ChildResult child = RunInChild([limit](int) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit cap{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &cap) != 0) return 2;
            return RunGame(Course::LostGameThenQuit, nullptr) == 0 ? 0 : 1;
        });
        std::string when = "file size limit " + std::to_string(limit);
        ASSERT_TRUE(child.exited && child.exitCode == 0) << when << ": " << Describe(child);
        EXPECT_EQ(CheckWhole(fresh, when), "");
        for (int k = 0; k < 10; k++) {
            if (fresh[k].size() <= limit) continue;
            EXPECT_EQ(ReadBytes(RankingPath[k]), kOld[k])
                << when << ": the new \"" << fresh[k] << "\" does not fit, so " << RankingPath[k]
                << " keeps the old score";
        }
        EXPECT_EQ(StrayDataFiles(), "") << when << ": files a failed save left in data/";
    }
}

}  // namespace
