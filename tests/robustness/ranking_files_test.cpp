// Odd data folders and ranking files: the game still runs, reads what it can (numbers past the
// int range saturate), and never destroys a score it could have kept.
#include "game/game.h"
#include "tests/robustness/child_process.h"
#include "tests/robustness/game_run.h"
#include "tests/robustness/work_dir.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Entry k belongs to RankingPath[k]: index 0 is data/33.dat and index 9 is data/42.dat.
const std::array<int, 10> kBase = {900, 800, 700, 600, 500, 400, 300, 200, 100, 0};

void WriteBase() {
    fs::create_directory("data");
    for (int k = 0; k < 10; k++) WriteBytes(RankingPath[k], std::to_string(kBase[k]));
}

std::string Text(int value) {
    return std::to_string(value);
}

// "%d" form: an optional "-", then 1 to 10 digits without a leading zero, within the int range.
bool IsWholeNumberText(const std::string& text) {
    const size_t digits = text.starts_with("-") ? 1 : 0;
    const std::string number = text.substr(digits);
    // The limit of 10 digits also protects stoll below: 9999999999 still fits a long long, while a
    // longer text could make it throw.
    if (number.empty() || number.size() > 10) return false;
    if (number.find_first_not_of("0123456789") != std::string::npos) return false;
    if (number.size() > 1 && number[0] == '0') return false;
    // Ten digits can still be too many for an int: 2147483648 gets this far and is refused,
    // -2147483648 is accepted.
    long long value = std::stoll(text);
    return value >= INT_MIN && value <= INT_MAX;
}

// The mode bits in octal, for readable messages.
std::string PermsOf(const char* path) {
    std::ostringstream text;
    // Octal without a leading zero: mode 0444 gives "444" and no permissions at all give "0".
    text << std::oct << static_cast<unsigned>(fs::status(path).permissions());
    return text.str();
}

// Every ranking file but the ones in `skip` holds `values` in "%d" form.
void ExpectTexts(const std::string& name, const std::array<int, 10>& values,
                 std::initializer_list<int> skip = {}) {
    for (int k = 0; k < 10; k++) {
        // `skip` holds indexes, not file numbers, so {1} leaves out data/34.dat.
        if (std::find(skip.begin(), skip.end(), k) != skip.end()) continue;
        EXPECT_EQ(ReadBytes(RankingPath[k]), Text(values[k]))
            << name << ": " << RankingPath[k] << " after the run";
    }
}

// One odd state of data/ and what should come of it. `arrange` and `check` run in the test
// process, before and after the child that plays the game, so `check` sees the files but none of
// the game's variables.
struct OddFilesCase {
    const char* name;
    bool unprivileged;  // the case needs file permissions to bite
    Course course;
    std::function<void()> arrange;  // runs on a data/ folder with the base ranking
    std::array<int, 10> loaded;     // Ranking right after the start-up load
    // This follows the first place, not the largest score: when 33.dat cannot be read it is 0,
    // although 800 stands in second place.
    int hiScore;                    // HiScore then
    std::function<void(const std::string& name)> check;  // the files after the run
};

void PrintTo(const OddFilesCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Spaces(size_t n) {
    return std::string(n, ' ');
}

const OddFilesCase kCases[] = {
    {"NoDataFolder",
     false,
     Course::LostGameThenQuit,
     [] { fs::remove_all("data"); },
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     0,
     [](const std::string& name) {
         // The game is lost here, so there is a result to save but no folder to hold it.
         EXPECT_FALSE(fs::exists("data")) << name << ": nothing may create the data folder";
     }},
    {"DataFolderReadOnly", true, Course::QuitAtTitle,
     [] { fs::permissions("data", fs::perms(0555)); }, kBase, 900,
     [](const std::string& name) { ExpectTexts(name, kBase); }},
    // A lost game's result still reaches writable ranking files in a folder that takes no
    // new file, where the whole-file replace cannot make its temporary file.
    {"DataFolderReadOnlyLostGame",
     true,
     Course::LostGameThenQuit,
     [] {
         // A tenth place this low lets even a poor game enter the ranking, so the run has
         // something new to write.
         WriteBytes("data/42.dat", "-100000000");
         fs::permissions("data", fs::perms(0555));
     },
     {900, 800, 700, 600, 500, 400, 300, 200, 100, -100000000},
     900,
     [](const std::string& name) {
         EXPECT_NE(ReadBytes("data/42.dat"), "-100000000")
             << name << ": the lost game entered, so the old tenth place dropped out";
         // The new score is not known in advance, so only the form of each file is checked. A
         // half-written or emptied file would fail.
         for (int k = 0; k < 10; k++) {
             EXPECT_TRUE(IsWholeNumberText(ReadBytes(RankingPath[k])))
                 << name << ": " << RankingPath[k] << " holds \"" << ReadBytes(RankingPath[k])
                 << "\"";
         }
     }},
    {"DataFolderUnreadable",
     true,
     Course::QuitAtTitle,
     [] { fs::permissions("data", fs::perms::none); },
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     0,
     [](const std::string& name) {
         // Unless the test runs as root, it cannot open files inside a folder of mode 0, so access
         // must come back before the texts are compared.
         fs::permissions("data", fs::perms::owner_all);
         ExpectTexts(name, kBase);
     }},
    {"RankingFileIsFolder",
     false,
     Course::QuitAtTitle,
     [] {
         fs::remove("data/33.dat");
         fs::create_directory("data/33.dat");
         // The file inside lets the check tell the original folder from an empty one made in its
         // place.
         WriteBytes("data/33.dat/keep", "kept");
     },
     {0, 800, 700, 600, 500, 400, 300, 200, 100, 0},
     0,
     [](const std::string& name) {
         EXPECT_TRUE(fs::is_directory("data/33.dat")) << name << ": the folder stays a folder";
         EXPECT_EQ(ReadBytes("data/33.dat/keep"), "kept") << name << ": its content stays";
         ExpectTexts(name, kBase, {0});
     }},
    {"RankingFileUnreadable",
     true,
     Course::QuitAtTitle,
     [] { fs::permissions("data/34.dat", fs::perms::none); },
     {900, 0, 700, 600, 500, 400, 300, 200, 100, 0},
     900,
     [](const std::string& name) {
         EXPECT_EQ(PermsOf("data/34.dat"), "0") << name << ": mode of 34.dat";
         EXPECT_EQ(ReadBytes("data/34.dat"), "800") << name << ": the score nobody could read";
         ExpectTexts(name, kBase, {1});
     }},
    {"RankingFileReadOnly",
     true,
     Course::QuitAtTitle,
     [] { fs::permissions("data/35.dat", fs::perms(0444)); },
     {900, 800, 0, 600, 500, 400, 300, 200, 100, 0},
     900,
     [](const std::string& name) {
         // The mode is compared as well, since replacing the file by a new one could keep the text
         // and still lose the 0444.
         EXPECT_EQ(PermsOf("data/35.dat"), "444") << name << ": mode of 35.dat";
         EXPECT_EQ(ReadBytes("data/35.dat"), "700") << name << ": a read-only score stays";
         ExpectTexts(name, kBase, {2});
     }},
    // Opening for reading and writing fails on it, so the save must leave it alone too.
    {"RankingFileWriteOnly",
     true,
     Course::QuitAtTitle,
     [] { fs::permissions("data/36.dat", fs::perms(0222)); },
     {900, 800, 700, 0, 500, 400, 300, 200, 100, 0},
     900,
     [](const std::string& name) {
         EXPECT_EQ(PermsOf("data/36.dat"), "222") << name << ": mode of 36.dat";
         EXPECT_EQ(ReadBytes("data/36.dat"), "600") << name << ": a write-only score stays";
         ExpectTexts(name, kBase, {3});
     }},
    {"AllEmpty",
     false,
     Course::QuitAtTitle,
     [] {
         for (const char* path : RankingPath) WriteBytes(path, "");
     },
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     0,
     [](const std::string& name) {
         // Quitting at the title still saves: the files began empty and must now hold "0".
         ExpectTexts(name, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
     }},
    {"HugeLines",
     false,
     Course::QuitAtTitle,
     [] {
         // Reading stops at the first character that is no digit, so the text counts as 77 however
         // long the rest is.
         WriteBytes("data/33.dat", "77" + std::string(4 << 20, 'x'));
         // Three million sevens go far past the int range and saturate to INT_MAX, even though
         // only the start of the line is read.
         WriteBytes("data/34.dat", std::string(3 << 20, '7'));
         WriteBytes("data/35.dat", Spaces(2 << 20) + "5");
         // The spaces use up all 255 characters, the 9 is the 256th, and the score is 0. With one
         // space fewer, in the next file, the 9 is the 255th and counts.
         WriteBytes("data/36.dat", Spaces(255) + "9");  // past the 255 characters read
         WriteBytes("data/37.dat", Spaces(254) + "9");
         WriteBytes("data/38.dat", "\n" + std::string(1 << 20, '3'));  // first line empty
     },
     {77, INT_MAX, 0, 0, 9, 0, 300, 200, 100, 0},
     77,
     [](const std::string& name) {
         ExpectTexts(name, {77, INT_MAX, 0, 0, 9, 0, 300, 200, 100, 0});
     }},
    {"Binary",
     false,
     Course::QuitAtTitle,
     [] {
         // The literal is split because "\0123" would be read as the octal escape \012 and a 3.
         // The length of 4 keeps the leading zero byte, which ends the text before its digits, so
         // the score is 0.
         WriteBytes("data/33.dat", std::string("\0"
                                               "123",
                                               4));
         // The zero byte ends the number after 42, and the two bytes behind it play no part.
         WriteBytes("data/34.dat", std::string("42\0\xff\xfe", 5));
         WriteBytes("data/35.dat", "\x89PNG\r\n\x1a\n");
         // A minus sign without a digit after it gives 0.
         WriteBytes("data/36.dat", "-\x80\x81");
         WriteBytes("data/37.dat", std::string("\0\0\0\0", 4));
         // The split keeps 55 out of the hex escape before it. The mark is neither space nor
         // digit, so the score reads as 0.
         WriteBytes("data/38.dat",
                    "\xef\xbb\xbf"
                    "55");  // a text editor's byte-order mark
     },
     {0, 42, 0, 0, 0, 0, 300, 200, 100, 0},
     0,
     [](const std::string& name) {
         ExpectTexts(name, {0, 42, 0, 0, 0, 0, 300, 200, 100, 0});
     }},
    // Lost game too: the extreme scores then go through the update and the play arithmetic.
    {"BeyondIntRange",
     false,
     Course::LostGameThenQuit,
     [] {
         // One above INT_MAX, which must saturate and not wrap to INT_MIN. The next file holds
         // INT_MAX itself.
         WriteBytes("data/33.dat", "2147483648");
         WriteBytes("data/34.dat", "2147483647");
         WriteBytes("data/35.dat", "4294967296");            // 0 if cut to 32 bits
         WriteBytes("data/36.dat", "18446744073709551617");  // 1 if cut to 64 bits
         // Leading spaces, a plus sign and zeros are all accepted, and the value behind them still
         // saturates.
         WriteBytes("data/37.dat", "  +000000000002147483648");
         WriteBytes("data/38.dat", "99999999999999999999999999");
         WriteBytes("data/39.dat", "-2147483648");
         WriteBytes("data/40.dat", "-2147483649");
         // Cut to 32 bits this would be -1; it must become INT_MIN.
         WriteBytes("data/41.dat", "-4294967297");
         WriteBytes("data/42.dat", "-99999999999999999999999999");
     },
     {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN, INT_MIN, INT_MIN},
     INT_MAX,
     [](const std::string& name) {
         // The lost game (far below) enters between the top six and the bottom four.
         for (int k = 0; k < 6; k++) {
             EXPECT_EQ(ReadBytes(RankingPath[k]), Text(INT_MAX)) << name << ": " << RankingPath[k];
         }
         // The ranking began with six INT_MAX and four INT_MIN. The new score takes index 6, three
         // INT_MIN move down to 7, 8 and 9, and the fourth drops out.
         EXPECT_TRUE(IsWholeNumberText(ReadBytes("data/39.dat")))
             << name << ": the game's score as 39.dat, got \"" << ReadBytes("data/39.dat") << "\"";
         for (int k = 7; k < 10; k++) {
             EXPECT_EQ(ReadBytes(RankingPath[k]), Text(INT_MIN)) << name << ": " << RankingPath[k];
         }
     }},
};

class OddRankingFiles : public ::testing::TestWithParam<OddFilesCase> {};

TEST_P(OddRankingFiles, GameRunsAndKeepsWhatItCan) {
    const OddFilesCase& c = GetParam();
    WorkDir dir;
    WriteBase();
    c.arrange();

    // The child works on its own copy of memory, so nothing it sets in captured variables reaches
    // the test. What the test needs goes through the pipe.
    ChildResult child = RunInChild([&](int reportFd) {
        // Privileges must drop before the game touches a file. Exit code 77 is kept apart from 0
        // and 1 to mean that this was not possible, and the test is then skipped.
        if (c.unprivileged && !BecomeUnprivileged(dir.path().string())) return 77;
        int result = RunGame(c.course, nullptr);
        // Twelve numbers with spaces between them: ten scores, HiScore and WinMain's result. The
        // parent reads them back in this order, so both sides must change together.
        std::ostringstream report;
        for (int value : RankingAtStartUp().ranking) report << value << ' ';
        report << RankingAtStartUp().hiScore << ' ' << result;
        std::string text = report.str();
        return write(reportFd, text.data(), text.size()) < 0 ? 1 : 0;
    });
    if (child.exited && child.exitCode == 77) {
        GTEST_SKIP() << c.name << ": cannot drop root's privileges, and as root permissions "
                     << "do not bite";
    }
    ASSERT_TRUE(child.exited && child.exitCode == 0)
        << c.name << ": the run ended with " << Describe(child);

    std::istringstream report(child.report);
    std::array<int, 10> loaded{};
    int hiScore = 0, result = 0;
    for (int& value : loaded) report >> value;
    report >> hiScore >> result;
    EXPECT_EQ(result, 0) << c.name << ": WinMain's result (-100: the run did not end)";
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(loaded[k], c.loaded[k]) << c.name << ": Ranking[" << k << "] after start-up";
    }
    EXPECT_EQ(hiScore, c.hiScore) << c.name << ": HiScore after start-up";
    // This comes before the search for stray files because a check may first have to make data/
    // readable again. A folder that cannot be listed would look as if it held none.
    c.check(c.name);
    EXPECT_EQ(StrayDataFiles(), "") << c.name << ": files the run left in data/";
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Robustness, OddRankingFiles, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
