// Whole runs of the real game, headless, with broken data folders: opening, menu, start
// sequence and play with moves and shots, then Esc. The game must reach its normal end (exit
// code 0, AppLog.txt removed) and the kit must have logged every file it could not load.
//
// The keys come from a script: this program is linked with --wrap for the kit's key calls, so
// the game asks the script while everything else is the real kit.
#include "game/game.h"
#include "kit/kit.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/data_damage.h"
#include "tests/robustness/work_dir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int presents = 0;
int playStart = -1;  // the present count when the play loop first read the arrows

bool Held(int code) {
    if (presents > 20000) return code == KeyEsc;  // never run on without end
    if (playStart < 0) return code == KeyZ;       // start from the title menu
    const int frame = presents - playStart;
    if (frame < 90) return code == KeyRight || code == KeyZ;
    if (frame < 180) return code == KeyLeft || code == KeyUp || code == KeyX;
    if (frame < 240) return code == KeyDown || code == KeyZ;
    return code == KeyEsc;
}

}  // namespace

// Mangled names of the C++ functions IsKeyDown(int), WaitForKeyPress(), PresentScreen() and
// ShutdownKit().
extern "C" {
int __real__Z13PresentScreenv();
int __real__Z11ShutdownKitv();

int __wrap__Z9IsKeyDowni(int code) {
    if (playStart < 0 && (code == KeyLeft || code == KeyRight)) playStart = presents;
    return Held(code) ? 1 : 0;
}
int __wrap__Z15WaitForKeyPressv() {
    return KeyZ;
}
int __wrap__Z13PresentScreenv() {
    presents++;
    return __real__Z13PresentScreenv();
}
// The quit path removes the log right after this: keep a copy for the checks.
int __wrap__Z11ShutdownKitv() {
    std::error_code ignored;
    fs::copy_file("AppLog.txt", "AppLog.kept", fs::copy_options::overwrite_existing, ignored);
    return __real__Z11ShutdownKitv();
}
}

namespace {

struct DataFolder {
    const char* name;
    bool noFolder;                  // no data/ at all, ranking files included
    bool intact;                    // every file as built
    bool mixed;                     // file n broken the (n mod 6)-th way
    Damage damage = Damage::Empty;  // else every file broken this way
};

void PrintTo(const DataFolder& c, std::ostream* out) {
    *out << c.name;
}

Damage DamageOf(const DataFolder& c, int n) {
    return c.mixed ? kAllDamages[n % std::size(kAllDamages)] : c.damage;
}

void MakeDataFolder(const DataFolder& c) {
    if (c.noFolder) return;
    fs::create_directory("data");
    for (int n = 1; n <= 32; n++) {
        const fs::path from = BuiltDataFolder() / (std::to_string(n) + ".dat");
        const fs::path to = fs::path("data") / (std::to_string(n) + ".dat");
        if (c.intact) {
            fs::copy_file(from, to);
        } else {
            WriteDamaged(from, to, DamageOf(c, n), static_cast<unsigned>(n));
        }
    }
}

// Whether a line of the log names ./data/n.dat (and not, say, ./data/12.dat for n = 1).
bool LogNames(const std::string& log, int n) {
    const std::string path = "./data/" + std::to_string(n) + ".dat";
    for (size_t at = log.find(path); at != std::string::npos; at = log.find(path, at + 1)) {
        const size_t next = at + path.size();
        if (next >= log.size() || !std::isdigit(static_cast<unsigned char>(log[next]))) {
            return true;
        }
    }
    return false;
}

class BrokenDataRun : public ::testing::TestWithParam<DataFolder> {};

TEST_P(BrokenDataRun, GameRunsToItsNormalEnd) {
    const DataFolder c = GetParam();
    WorkDir dir;
    MakeDataFolder(c);

    ChildResult child = RunInChild([](int) {
        const fs::path lockDir = UseHeadlessKit();
        const int result = WinMain(nullptr, nullptr, nullptr, 0);
        std::error_code ignored;
        fs::remove_all(lockDir, ignored);
        return result == 0 && playStart >= 0 ? 0 : 1;
    });
    ASSERT_TRUE(child.exited && child.exitCode == 0)
        << c.name << ": the run should reach play and end through the quit path with 0, "
        << "it ended with " << Describe(child);
    EXPECT_FALSE(fs::exists("AppLog.txt")) << c.name << ": the quit path removes AppLog.txt";

    const std::string log = ReadBytes("AppLog.kept");
    for (int n = 1; n <= 32; n++) {
        // A file cut by its last byte may still hold a whole picture.
        const bool broken = !c.intact && (c.noFolder || DamageOf(c, n) != Damage::CutLastByte);
        if (broken) {
            EXPECT_TRUE(LogNames(log, n))
                << c.name << ": AppLog.txt should name ./data/" << n << ".dat; it held:\n"
                << log;
        } else if (c.intact) {
            EXPECT_FALSE(LogNames(log, n)) << c.name << ": the intact ./data/" << n
                                           << ".dat should load without a word; log:\n"
                                           << log;
        }
    }
}

const DataFolder kFolders[] = {
    {"Intact", false, true, false},
    {"NoDataFolder", true, false, false},
    {"AllEmpty", false, false, false, Damage::Empty},
    {"AllCutInHeader", false, false, false, Damage::CutInHeader},
    {"AllCutInHalf", false, false, false, Damage::CutInHalf},
    {"AllRandomBytes", false, false, false, Damage::RandomBytes},
    {"EachBrokenItsOwnWay", false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Robustness, BrokenDataRun, ::testing::ValuesIn(kFolders),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
