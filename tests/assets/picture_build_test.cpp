// make_assets itself: the same sources give the same bytes, and a bad source stops the build
// with a message that says where.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, which SameSourcesGiveTheSameBytes relies on
// to notice a missing file.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test a scratch directory of its own, and run() to start the tool as a separate
// process.
class MakeAssets : public ::testing::Test {
   protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("quenloft_make_assets_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    // Runs the tool; its exit code, with stderr kept in `errors`.
    int run(const fs::path& sources, const fs::path& out) {
        const fs::path log = root / "stderr.txt";
        // The single quotes let paths hold spaces. stderr goes to a file because std::system
        // returns only a status, and each run overwrites it.
        const std::string command = std::string("'") + QUENLOFT_MAKE_ASSETS + "' '" +
                                    sources.string() + "' '" + out.string() + "' 2>'" +
                                    log.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        errors = readAll(log);
        // -1 stands for a run ended by a signal, so a crash cannot pass for the exit code 1 that
        // the fault test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path root;
    std::string errors;
};

TEST_F(MakeAssets, SameSourcesGiveTheSameBytes) {
    ASSERT_EQ(run(QUENLOFT_ASSETS_DIR, root / "a"), 0) << "first build: " << errors;
    ASSERT_EQ(run(QUENLOFT_ASSETS_DIR, root / "b"), 0) << "second build: " << errors;
    for (int n = 1; n <= 26; ++n) {
        const std::string name = std::to_string(n) + ".dat";
        const std::string a = readAll(root / "a" / name);
        // Without this, a file missing from both builds would count as equal.
        EXPECT_FALSE(a.empty()) << name << " should be written";
        // A plain comparison keeps the binary contents out of the failure message.
        EXPECT_TRUE(a == readAll(root / "b" / name)) << name << " differs between two builds";
    }
}

TEST_F(MakeAssets, BadPictureSourceFailsLoudly) {
    struct Fault {
        const char* file;
        const char* find;     // text in the source to replace ...
        const char* replace;  // ... with this
        const char* message;  // expected in the error
    };
    const Fault faults[] = {
        {"palette.txt", "#100a1a", "#10zz1a", "palette.txt:5: bad colour"},
        {"palette.txt", "#1b1230", "#ff00ff", "magenta is kept"},
        {"shot.txt", "..KaAAaK..", "..KaAAaK.", "shot.txt:5: row is 9 wide"},
        {"bullet.txt", ".KoaaoK.", ".KoZaoK.", "key 'Z' is not in the palette"},
        {"font.txt", "glyph Q", "glyph %", "no glyph 'Q'"},
        {"player.txt", "draw body_up 0 0", "draw body_sideways 0 0", "no grid 'body_sideways'"},
    };
    for (const Fault& fault : faults) {
        const fs::path sources = root / "assets";
        // Each fault gets a new copy of the sources, so the faults do not add up.
        fs::remove_all(sources);
        fs::copy(QUENLOFT_ASSETS_DIR, sources, fs::copy_options::recursive);
        const fs::path file = sources / "pictures" / fault.file;
        std::string text = readAll(file);
        const auto at = text.find(fault.find);
        // If the art changes and the text is gone, the test stops here with the reason; replace at
        // npos would throw.
        ASSERT_NE(at, std::string::npos) << fault.file << " should hold '" << fault.find << "'";
        text.replace(at, std::string(fault.find).size(), fault.replace);
        // The temporary stream closes at the end of this statement, so the tool finds the whole
        // text on disk.
        std::ofstream(file, std::ios::binary) << text;

        EXPECT_EQ(run(sources, root / "out"), 1)
            << fault.file << " with '" << fault.replace << "' should fail the build";
        EXPECT_NE(errors.find(fault.message), std::string::npos)
            << fault.file << " with '" << fault.replace << "': stderr should say '" << fault.message
            << "', said: " << errors;
    }
}

}  // namespace
