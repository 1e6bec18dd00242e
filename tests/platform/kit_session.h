// A test of the running kit: its own lock folder and working directory, headless drivers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class KitSession : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    std::string readLog() const;  // "AppLog.txt" of the working directory; "" when missing
    // Runs the helper program with this mode in the same environment and working directory;
    // its exit code, or -1000 when it did not exit normally.
    int runChild(const std::string& mode) const;

    std::filesystem::path folder_;   // working directory
    std::filesystem::path runtime_;  // XDG_RUNTIME_DIR
    std::filesystem::path previousDirectory_;
};
