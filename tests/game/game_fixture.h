// The fixture of the game's tests: a fresh test kit, the game's globals at their program-start
// values, and a temporary working directory with an empty data/ folder.
#pragma once

#include "game/game.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

class GameTest : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path workDir;

   private:
    std::filesystem::path oldDir;
};

// For tests of single steps: the keys held from now on, whatever the present count.
void Hold(const std::vector<int>& codes);

// Every global of the game back to its value at program start.
void ResetGameGlobals();
// The handles the test kit gives at start-up, in creation order, without running start-up.
void AssignHandles();

// The test kit's random draws, mirrored, to predict what the game draws.
struct RandomMirror {
    explicit RandomMirror(std::uint32_t seed) : generator(seed) {}
    int UpTo(int n);
    std::mt19937 generator;
};
// The first seed from 1 on whose first RandomUpTo(n) gives want; the kit is seeded with it.
std::uint32_t SeedFirstDraw(int n, int want);

// Files in the working directory.
std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
void WriteRanking(const std::vector<int>& scores);  // files 33 to 42 in "%d" form

// Calls of the test kit's log, from index `from` on, that have the name.
std::vector<testkit::Call> CallsNamedFrom(size_t from, const std::string& name);
// The calls from index `from` on, each as testkit::Describe gives it.
std::vector<std::string> Described(size_t from = 0);
// Descriptions of the calls the game makes most, for lists of expected calls.
std::string Draw(int x, int y, int handle);  // DrawGraph(x, y, handle, 1)
std::string Call(const std::string& name, std::vector<int> args = {});
// The status texts: GetColor(255, 255, 255), then DrawString(x, y, "text", white, 0).
std::vector<std::string> Text(int x, int y, const std::string& text);
// Appends the calls in `more` to `list`.
void Append(std::vector<std::string>& list, const std::vector<std::string>& more);
// The calls from index `from` on, each described on its own line.
std::string DescribeFrom(size_t from);
