/*
 * Gives every game test a known start and the helpers to set up state, foresee random draws and
 * read the test kit's call log. SetUp moves the process into a temporary directory, resets the
 * kit, installs a key script that reads heldNow, and puts the globals back; TearDown undoes this
 * by closing the ranking files, leaving the directory and deleting it. The current directory,
 * heldNow and the game's globals belong to the whole process, so tests cannot share it at the same
 * time.
 */
#include "tests/game/game_fixture.h"

#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <string.h>

namespace {
std::vector<int> heldNow;
}  // namespace

void Hold(const std::vector<int>& codes) {
    heldNow = codes;
}

void GameTest::SetUp() {
    oldDir = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "quenloft-game-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "mkdtemp for the working directory";
    workDir = pattern;
    std::filesystem::create_directory(workDir / "data");
    std::filesystem::current_path(workDir);
    testkit::Reset();
    heldNow.clear();
    // The script looks at heldNow on each query and ignores its first argument, so a later Hold
    // takes effect without installing the script again.
    testkit::SetKeyScript([](int, int code) {
        for (int held : heldNow) {
            if (held == code) return true;
        }
        return false;
    });
    ResetGameGlobals();
}

void GameTest::TearDown() {
    CloseRanking();
    // Leaving comes before deleting: with its current directory gone, the next SetUp would fail at
    // current_path().
    std::filesystem::current_path(oldDir);
    std::filesystem::remove_all(workDir);
}

void ResetGameGlobals() {
    ResetPlayState();
    QuitRequested = 0;
    HiScore = 0;
    ResetMenuState();
    for (int k = 0; k < 10; k++) {
        // The file is closed before its pointer is cleared, or the open stream would leak; a null
        // slot is skipped, so repeated resets do no harm.
        if (RankingFile[k] != nullptr) fclose(RankingFile[k]);
        RankingFile[k] = nullptr;
        Ranking[k] = 0;
    }
    memset(RankingText, 0, sizeof RankingText);
    memset(ScoreText, 0, sizeof ScoreText);
    memset(HiScoreText, 0, sizeof HiScoreText);
    BackGraph = MenuStartGraph = MenuRankingGraph = MenuQuitGraph = TitleGraph = 0;
    CursorGraph = RankingHeadGraph = ShotGraph = EnemyGraph = BossGraph = FieldGraph = 0;
    BulletGraph = LifeOnGraph = LifeOffGraph = PanelGraph = FrameGraph = BulletTopGraph = 0;
    EnemyTopGraph = MarkerGraph = StartGraph = KillSound = ShotSound = HitSound = 0;
    for (int& handle : BackPieceGraph) handle = 0;
    for (int& handle : OpeningGraph) handle = 0;
    for (int& handle : PlayerGraph) handle = 0;
}

void AssignHandles() {
    // The order of these lines is the numbering: a graph added in the middle shifts each one after
    // it. Sounds count from 0 on their own, so BackGraph and KillSound are both 0.
    int next = 0;
    BackGraph = next++;
    for (int& handle : BackPieceGraph) handle = next++;
    MenuStartGraph = next++;
    MenuRankingGraph = next++;
    MenuQuitGraph = next++;
    for (int& handle : OpeningGraph) handle = next++;
    TitleGraph = next++;
    CursorGraph = next++;
    RankingHeadGraph = next++;
    ShotGraph = next++;
    for (int& handle : PlayerGraph) handle = next++;
    EnemyGraph = next++;
    BossGraph = next++;
    FieldGraph = next++;
    BulletGraph = next++;
    LifeOnGraph = next++;
    LifeOffGraph = next++;
    PanelGraph = next++;
    FrameGraph = next++;
    BulletTopGraph = next++;
    EnemyTopGraph = next++;
    MarkerGraph = next++;
    StartGraph = next++;
    KillSound = 0;
    ShotSound = 1;
    HitSound = 2;
}

int RandomMirror::UpTo(int n) {
    // Scales a 32-bit draw to 0..n without a modulo. With n = 9, a draw of 2^31 gives 2^31 * 10 >>
    // 32 = 5, and the largest draw gives 9. The product needs 64 bits.
    const std::int64_t y = static_cast<std::uint32_t>(generator());
    return static_cast<int>((y * (static_cast<std::int64_t>(n) + 1)) >> 32);
}

std::uint32_t SeedFirstDraw(int n, int want) {
    // The loop has no other exit, so want must lie in 0..n.
    for (std::uint32_t seed = 1;; seed++) {
        if (RandomMirror(seed).UpTo(n) == want) {
            testkit::SetSeed(seed);
            return seed;
        }
    }
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

void WriteRanking(const std::vector<int>& scores) {
    // Scores after the tenth are dropped, and a shorter list leaves the remaining files as they
    // were.
    for (size_t k = 0; k < scores.size() && k < 10; k++) {
        WriteText(RankingPath[k], std::to_string(scores[k]));
    }
}

std::vector<testkit::Call> CallsNamedFrom(size_t from, const std::string& name) {
    std::vector<testkit::Call> found;
    const auto& calls = testkit::Calls();
    for (size_t i = from; i < calls.size(); i++) {
        if (calls[i].name == name) found.push_back(calls[i]);
    }
    return found;
}

std::string DescribeFrom(size_t from) {
    const auto& calls = testkit::Calls();
    // Needs from to be at most the number of calls; the loops in CallsNamedFrom and Described just
    // give an empty list beyond it.
    return testkit::Describe(std::vector<testkit::Call>(calls.begin() + from, calls.end()));
}

std::vector<std::string> Described(size_t from) {
    std::vector<std::string> lines;
    const auto& calls = testkit::Calls();
    for (size_t i = from; i < calls.size(); i++) lines.push_back(testkit::Describe(calls[i]));
    return lines;
}

std::string Draw(int x, int y, int handle) {
    return Call("DrawGraph", {x, y, handle, 1});
}

std::string Call(const std::string& name, std::vector<int> args) {
    return testkit::Describe(testkit::Call{name, std::move(args), ""});
}

std::vector<std::string> Text(int x, int y, const std::string& text) {
    return {Call("GetColor", {255, 255, 255}),
            testkit::Describe(testkit::Call{"DrawString", {x, y, 0xFFFF, 0}, text})};
}

void Append(std::vector<std::string>& list, const std::vector<std::string>& more) {
    list.insert(list.end(), more.begin(), more.end());
}
