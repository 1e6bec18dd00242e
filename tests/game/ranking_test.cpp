// The ranking store: reading the ten files (odd texts included), entering a game's result,
// rewriting the files whole, and closing them.
#include "tests/game/game_fixture.h"

#include <climits>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RankingTest = GameTest;

// Copies the ten places into a vector, so that one comparison covers the whole table and its
// order.
std::vector<int> Table() {
    return std::vector<int>(Ranking, Ranking + 10);
}

std::string Join(const std::vector<int>& values) {
    std::string text;
    for (int value : values) text += std::to_string(value) + " ";
    return text;
}

// Counts entries under /proc/self/fd, so it works on Linux only. Listing the directory itself
// holds a descriptor that is counted too, so the result is good for comparing two calls, not as an
// absolute number.
int OpenDescriptors() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        count++;
    }
    return count;
}

// HiScore starts at 5 to show that an empty file 33 does set it, to 0. The streams stay open after
// the load and are held in RankingFile until CloseRanking.
TEST_F(RankingTest, FirstRunCreatesTenEmptyFilesReadingZero) {
    HiScore = 5;
    LoadRanking();
    for (int k = 0; k < 10; k++) {
        EXPECT_TRUE(std::filesystem::exists(RankingPath[k]))
            << "LoadRanking creates " << RankingPath[k];
        EXPECT_EQ(ReadText(RankingPath[k]), "") << RankingPath[k] << " is created empty";
        EXPECT_EQ(Ranking[k], 0) << "Ranking[" << k << "] of a missing file";
        EXPECT_NE(RankingFile[k], nullptr) << "the stream of " << RankingPath[k] << " is held";
    }
    EXPECT_EQ(HiScore, 0) << "HiScore from the empty file 33";
    EXPECT_EQ(testkit::CallsNamed("PumpMessages").size(), 1u) << "LoadRanking pumps once";
}

struct TextCase {
    const char* name;
    std::string text;
    int value;
};

// The rules the cases fix: only the first line counts, and of it at most 255 characters; white
// space and one sign may lead; parsing stops at the first other character; values outside the int
// range stick at INT_MAX or INT_MIN. For " \t\n7" the read ends at the newline and gives 0, though
// atoi on the whole text would skip it and give 7.
TEST_F(RankingTest, ReadsTheTextAsAtoiWouldButSaturated) {
    const TextCase cases[] = {
        {"plain", "1234", 1234},
        {"negative", "-40", -40},
        {"spaces, plus, leading zeros, letters", "  +0042abc", 42},
        {"white space but newline", " \t\v\f\r7", 7},
        {"white space line, digits on the next", " \t\n7", 0},
        {"empty first line, digits later", "\n42", 0},
        {"no digits", "abc", 0},
        {"two signs", "+-5", 0},
        {"sign alone", "-", 0},
        {"digits then newline and more", "17\n99", 17},
        {"int max", "2147483647", INT_MAX},
        {"int min", "-2147483648", INT_MIN},
        {"one above int max", "2147483648", INT_MAX},
        {"one below int min", "-2147483649", INT_MIN},
        {"far above", "99999999999999999999999", INT_MAX},
        {"far below", "-99999999999999999999999", INT_MIN},
        {"digit at character 255", std::string(254, ' ') + "5", 5},
        {"digit at character 256, past the read", std::string(255, ' ') + "5", 0},
    };
    for (const TextCase& c : cases) {
        // Drops the streams and texts of the previous case, so each value can come only from the
        // file just written. File 33 is tested beside file 37 because it alone also sets HiScore.
        CloseRanking();
        memset(RankingText, 0, sizeof RankingText);
        WriteText(RankingPath[0], c.text);
        WriteText(RankingPath[4], c.text);
        LoadRanking();
        EXPECT_EQ(Ranking[0], c.value) << "file 33 holding " << c.name;
        EXPECT_EQ(Ranking[4], c.value) << "file 37 holding " << c.name;
        EXPECT_EQ(HiScore, c.value) << "HiScore from file 33 holding " << c.name;
    }
}

// A load followed by a save normalises the files, even when no game was played. Signs, zeros,
// letters and digits beyond the int range are lost: "99999999999" comes back as 2147483647.
TEST_F(RankingTest, OddTextIsWrittenBackInDecimalForm) {
    WriteText(RankingPath[0], "  +0042abc");
    WriteText(RankingPath[1], "-40");
    WriteText(RankingPath[2], "99999999999");
    LoadRanking();
    SaveRanking();
    CloseRanking();
    EXPECT_EQ(ReadText(RankingPath[0]), "42") << "an odd text is saved as \"%d\"";
    EXPECT_EQ(ReadText(RankingPath[1]), "-40") << "a negative value is kept";
    EXPECT_EQ(ReadText(RankingPath[2]), "2147483647") << "a saturated value is saved";
    EXPECT_EQ(ReadText(RankingPath[9]), "0") << "an empty file is saved as 0";
}

// Reading an empty file does not touch RankingText, and the value is parsed from whatever the
// buffer holds. SaveRanking leaves its texts in the same buffer, so a file found empty after a
// save gives the saved value, not 0.
TEST_F(RankingTest, EmptyFileAtALaterLoadReadsTheBufferOfTheSave) {
    strcpy(RankingText[3], "77");
    LoadRanking();
    EXPECT_EQ(Ranking[3], 77) << "an empty file leaves the buffer's text to be read";
}

// Unopenable differs from empty: the place becomes 0 in both cases, but HiScore is set only when
// file 33 could be opened. One bad file must not stop the loops of LoadRanking and SaveRanking
// from handling the other nine.
TEST_F(RankingTest, FileThatCannotBeOpenedCountsAsZeroAndKeepsItsContent) {
    std::filesystem::create_directory(RankingPath[0]);  // no stream can open it
    WriteText(RankingPath[1], "300");
    HiScore = 900;
    LoadRanking();
    EXPECT_EQ(Ranking[0], 0) << "file 33 unopenable: Ranking[0] is 0";
    EXPECT_EQ(RankingFile[0], nullptr) << "file 33 unopenable: no stream held";
    EXPECT_EQ(HiScore, 900) << "file 33 unopenable: HiScore keeps its value";
    EXPECT_EQ(Ranking[1], 300) << "the other files are read";
    SaveRanking();
    EXPECT_TRUE(std::filesystem::is_directory(RankingPath[0])) << "file 33 is left as it was";
    EXPECT_STREQ(RankingText[0], "0") << "the text for file 33 is formatted all the same";
    EXPECT_FALSE(std::filesystem::exists(std::string(RankingPath[0]) + ".tmp"))
        << "no temporary file is left beside file 33";
    EXPECT_EQ(ReadText(RankingPath[1]), "300") << "the other files are saved";
}

// One call of UpdateRanking: the table before, the three globals it reads, with reached standing
// for HiScoreReached, and the table it must leave.
struct UpdateCase {
    const char* name;
    std::vector<int> before;
    int score, hiScore, reached;
    std::vector<int> after;
};

// With the flag set, HiScore enters at the top and Score is ignored. Without it, Score goes above
// the first entry it equals or beats, searching from place 1, so place 0 never changes. In both
// cases the lower entries move down and the tenth is lost. Score 75 passes 90 and 80, stops at 70
// and lands in place 3, while 10 falls out. The table must already be in descending order.
TEST_F(RankingTest, UpdateRankingCases) {
    const std::vector<int> base = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    const UpdateCase cases[] = {
        {"high score reached: peak enters at the top",
         base,
         95,
         120,
         1,
         {120, 100, 90, 80, 70, 60, 50, 40, 30, 20}},
        {"high score equal to the old best",
         base,
         100,
         100,
         1,
         {100, 100, 90, 80, 70, 60, 50, 40, 30, 20}},
        {"score between places 3 and 4",
         base,
         75,
         100,
         0,
         {100, 90, 80, 75, 70, 60, 50, 40, 30, 20}},
        {"score equal to place 5 goes above it",
         base,
         50,
         100,
         0,
         {100, 90, 80, 70, 60, 50, 50, 40, 30, 20}},
        {"score equal to the tenth", base, 10, 100, 0, {100, 90, 80, 70, 60, 50, 40, 30, 20, 10}},
        {"score below the tenth", base, 9, 100, 0, base},
        {"above the best without the flag: place 1 at most",
         base,
         500,
         900,
         0,
         {100, 500, 90, 80, 70, 60, 50, 40, 30, 20}},
        {"negative scores compare signed",
         {5, 0, -10, -20, -30, -40, -50, -60, -70, -80},
         -15,
         5,
         0,
         {5, 0, -10, -15, -20, -30, -40, -50, -60, -70}},
    };
    for (const UpdateCase& c : cases) {
        // Sets every input afresh, because UpdateRanking changes the table in place and clears the
        // flag.
        for (int k = 0; k < 10; k++) Ranking[k] = c.before[k];
        Score = c.score;
        HiScore = c.hiScore;
        HiScoreReached = c.reached;
        UpdateRanking();
        EXPECT_EQ(Table(), c.after) << "UpdateRanking, " << c.name << ": got " << Join(Table());
        EXPECT_EQ(HiScoreReached, 0) << "UpdateRanking, " << c.name << ": flag cleared";
    }
}

// The values are deliberately out of order and include a negative and INT_MAX: saving and loading
// must keep each value in its own place and must not sort.
TEST_F(RankingTest, SaveWritesEachFileWholeAtOnce) {
    const std::vector<int> values = {500, 400, 300, -2, 0, 7, 6, 5, 4, 2147483647};
    LoadRanking();
    for (int k = 0; k < 10; k++) Ranking[k] = values[k];
    SaveRanking();
    for (int k = 0; k < 10; k++) {
        // On disk before any close: a crash right after the save loses nothing.
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(values[k]))
            << RankingPath[k] << " right after SaveRanking";
        EXPECT_STREQ(RankingText[k], std::to_string(values[k]).c_str())
            << "RankingText[" << k << "] holds the saved text";
        EXPECT_NE(RankingFile[k], nullptr) << "the stream of " << RankingPath[k] << " is held";
        EXPECT_FALSE(std::filesystem::exists(std::string(RankingPath[k]) + ".tmp"))
            << "no temporary file beside " << RankingPath[k];
    }
    LoadRanking();
    EXPECT_EQ(Table(), values) << "the reload gives the saved values";
    CloseRanking();
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(RankingFile[k], nullptr) << "CloseRanking empties RankingFile[" << k << "]";
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(values[k]))
            << RankingPath[k] << " after CloseRanking";
    }
}

// SaveRanking must not depend on streams left by a LoadRanking; here there are none when it is
// called.
TEST_F(RankingTest, SaveWithoutAnyLoadOpensTheFilesAnew) {
    for (int k = 0; k < 10; k++) Ranking[k] = 10 * k;
    SaveRanking();
    CloseRanking();
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(10 * k)) << RankingPath[k];
    }
}

// _exit skips the flushing of stdio buffers, so text that SaveRanking had left in a stream would
// never reach the disk. The new values in the files prove that the save itself pushed them out.
TEST_F(RankingTest, ProcessEndingRightAfterASaveKeepsTheNewRanking) {
    WriteRanking({900, 800, 700, 600, 500, 400, 300, 200, 150, 120});
    LoadRanking();
    // The child changes its own copy of Ranking; only the files are shared with the parent. It
    // must leave through _exit, or it would go on to run the remaining tests as a second process.
    pid_t child = fork();
    ASSERT_GE(child, 0) << "fork";
    if (child == 0) {
        for (int k = 0; k < 10; k++) Ranking[k] = 50 + k;
        SaveRanking();
        _exit(0);  // killed before any load or close: no stream is flushed or closed
    }
    int status = 0;
    // Waits for the child before reading, as the files may be half saved until it has ended.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the saving child ends normally";
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), std::to_string(50 + k))
            << RankingPath[k] << " after a process that ended right after its save";
    }
}

// SaveRanking writes a temporary file beside each ranking file and replaces the old one only when
// the writing has worked. The new values have four digits, so a limit of one byte makes each of
// the ten writes fail, and all the old texts must survive.
TEST_F(RankingTest, FailedWriteLeavesTheOldFilesWhole) {
    WriteRanking({900, 800, 700, 600, 500, 400, 300, 200, 150, 120});
    LoadRanking();
    for (int k = 0; k < 10; k++) Ranking[k] = 1000 + k;

    // A disk that takes no more than one byte per file.
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit tiny = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    tiny.rlim_cur = 1;
    // Going over the file size limit raises SIGXFSZ, which by default kills the process. With the
    // signal ignored, the write returns an error that SaveRanking can handle. The limit covers the
    // whole process, so it is lifted right after the save, before the old handler returns.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    SaveRanking();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    const std::vector<std::string> old_texts = {"900", "800", "700", "600", "500",
                                                "400", "300", "200", "150", "120"};
    for (int k = 0; k < 10; k++) {
        EXPECT_EQ(ReadText(RankingPath[k]), old_texts[k])
            << RankingPath[k] << " after a save that could not write";
        EXPECT_FALSE(std::filesystem::exists(std::string(RankingPath[k]) + ".tmp"))
            << "the temporary file beside " << RankingPath[k] << " is removed";
        EXPECT_EQ(RankingFile[k], nullptr)
            << "the failed stream of " << RankingPath[k] << " is closed and not held";
    }
    LoadRanking();
    EXPECT_EQ(Ranking[0], 900) << "the next load reads the old best";
}

// A directory under the temporary name blocks its creation, so the save of file 33 fails before a
// byte is written. The old text stays, the stream entry is null, and the loop still saves file 34.
TEST_F(RankingTest, TemporaryFileThatCannotBeCreatedLeavesTheOldFile) {
    WriteRanking({900, 800});
    LoadRanking();
    std::filesystem::create_directory(std::string(RankingPath[0]) + ".tmp");
    Ranking[0] = 1;
    Ranking[1] = 2;
    SaveRanking();
    EXPECT_EQ(ReadText(RankingPath[0]), "900") << "file 33 keeps its text";
    EXPECT_EQ(RankingFile[0], nullptr) << "file 33's stream is not held";
    EXPECT_EQ(ReadText(RankingPath[1]), "2") << "file 34 is saved";
}

// Guards against streams piling up when each load or save opens files. The starting count is taken
// after the first load, with ten streams held, and must be the same at the end; a single stream
// lost per round would leave it 100 higher.
TEST_F(RankingTest, AHundredGamesKeepTenStreams) {
    LoadRanking();
    int descriptors = OpenDescriptors();
    for (int game = 0; game < 100; game++) {
        // Each game's peak beats the one before, so every round enters at the top and pushes the
        // tenth out. After games 0 to 99 the table holds 99 down to 90. HiScore is set again each
        // round because LoadRanking overwrites it.
        Score = game;
        HiScore = game;
        HiScoreReached = 1;
        UpdateRanking();
        SaveRanking();
        LoadRanking();
    }
    EXPECT_EQ(OpenDescriptors(), descriptors) << "open files after a hundred save-load rounds";
    EXPECT_EQ(Table(), (std::vector<int>{99, 98, 97, 96, 95, 94, 93, 92, 91, 90}))
        << "the last ten peaks, read back";
}

}  // namespace
