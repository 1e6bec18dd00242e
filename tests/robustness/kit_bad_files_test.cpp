// Every data file missing, empty, cut short or replaced by noise, through the kit loader the
// game uses for it: -1 and a line in AppLog.txt naming the file, never a crash.
#include "kit/kit.h"
#include "tests/robustness/data_damage.h"
#include "tests/robustness/work_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The load the game makes of data file n (1 to 32).
int LoadAsTheGameDoes(int n, const std::string& path) {
    int cells[16] = {};
    if (n == 1) {
        int whole = LoadGraph(path.c_str());
        int quarters = LoadDivGraph(path.c_str(), 4, 2, 2, 320, 240, cells);
        return whole == -1 && quarters == -1 ? -1 : (whole == -1 || quarters == -1 ? -2 : 0);
    }
    if (n == 14) return LoadDivGraph(path.c_str(), 16, 4, 4, 16, 25, cells);
    if (n <= 26) return LoadGraph(path.c_str());
    if (n <= 29) return LoadSoundFile(path.c_str());
    if (n == 30) return PlayMusicFile(path.c_str(), 3);
    return PlayWaveFile(path.c_str(), 1);
}

const char* LoaderOf(int n) {
    if (n == 1) return "LoadGraph and LoadDivGraph";
    if (n == 14) return "LoadDivGraph";
    if (n <= 26) return "LoadGraph";
    if (n <= 29) return "LoadSoundFile";
    if (n == 30) return "PlayMusicFile";
    return "PlayWaveFile";
}

// Lines of the log that name `path` (followed by anything but a further digit).
int LogLinesNaming(const std::string& path) {
    std::istringstream log(ReadBytes("AppLog.txt"));
    int count = 0;
    for (std::string line; std::getline(log, line);) {
        size_t at = line.find(path);
        if (at != std::string::npos) {
            size_t next = at + path.size();
            if (next >= line.size() || !isdigit(static_cast<unsigned char>(line[next]))) count++;
        }
    }
    return count;
}

// One headless kit for the whole program, in a working directory of its own.
class HeadlessKit : public ::testing::Environment {
   public:
    void SetUp() override {
        dir_ = std::make_unique<WorkDir>();
        lockDir_ = UseHeadlessKit();
        SetScreenMode(640, 480, 16);
        ASSERT_EQ(InitializeKit(), 0) << "InitializeKit with SDL's dummy drivers";
        SetDrawScreen(-2);
        SetTransColor(255, 0, 255);
    }
    void TearDown() override {
        DeleteAllGraph();
        DeleteAllSounds();
        ShutdownKit();
        dir_.reset();
        std::error_code ignored;
        fs::remove_all(lockDir_, ignored);
    }

   private:
    std::unique_ptr<WorkDir> dir_;
    fs::path lockDir_;
};

const ::testing::Environment* const kKit =
    ::testing::AddGlobalTestEnvironment(new HeadlessKit);  // gtest owns it

struct BadFileCase {
    int file;
    Damage damage;
};

void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << "data file " << c.file << ", " << NameOf(c.damage);
}

class BadDataFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadDataFile, LoadFailsWithALogLine) {
    const BadFileCase c = GetParam();
    const fs::path original = BuiltDataFolder() / (std::to_string(c.file) + ".dat");
    const std::string path =
        "./" + std::string(NameOf(c.damage)) + "/" + std::to_string(c.file) + ".dat";
    WriteDamaged(original, path, c.damage, static_cast<unsigned>(c.file));
    const std::string what = std::string(LoaderOf(c.file)) + " of data file " +
                             std::to_string(c.file) + " (" + NameOf(c.damage) + ")";

    const int result = LoadAsTheGameDoes(c.file, path);
    const int lines = LogLinesNaming(path);

    // A file cut by its last byte may still hold a whole picture (a JPEG without its end
    // marker): loading it is fine, but not without a word when it fails.
    if (c.damage == Damage::CutLastByte) {
        if (result < 0) {
            EXPECT_GE(lines, 1) << what << " failed, so AppLog.txt should name " << path;
        }
        RecordProperty("loaded", result >= 0 ? "yes" : "no");
        return;
    }
    EXPECT_EQ(result, -1) << what << " should fail";
    EXPECT_GE(lines, 1) << what << ": AppLog.txt should name " << path << "; it holds:\n"
                        << ReadBytes("AppLog.txt");
}

std::vector<BadFileCase> AllCases() {
    std::vector<BadFileCase> cases;
    for (int n = 1; n <= 32; n++) {
        for (Damage damage : kAllDamages) cases.push_back({n, damage});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadDataFile, ::testing::ValuesIn(AllCases()),
                         [](const auto& test) {
                             return "File" + std::to_string(test.param.file) +
                                    NameOf(test.param.damage);
                         });

// The same loads of the intact files succeed, so the failures above are the damage's doing.
TEST(IntactDataFile, LoadsAsTheGameDoes) {
    for (int n = 1; n <= 32; n++) {
        const fs::path path = BuiltDataFolder() / (std::to_string(n) + ".dat");
        EXPECT_EQ(LoadAsTheGameDoes(n, path.string()) >= 0 ? 0 : -1, 0)
            << LoaderOf(n) << " of the intact data file " << n;
    }
}

}  // namespace
