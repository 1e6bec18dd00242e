// A fresh temporary working directory for one test, and small file helpers.
#pragma once

#include <filesystem>
#include <string>

// Makes a temporary folder, enters it, and on destruction goes back and removes it (with
// everything a test made unreadable inside it).
class WorkDir {
   public:
    // `inMemory`: under /dev/shm when there is one, where the save's syncs cost nothing.
    explicit WorkDir(bool inMemory = false);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

   private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::string ReadBytes(const std::filesystem::path& path);  // "" when missing or unreadable
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
