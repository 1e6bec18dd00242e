// A fresh working directory for a run of the kit: data/ with the built data files linked in (the
// ranking files are made there, not in the build), and a runtime folder for the instance lock.
// Removed again at the end of its life.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

class WorkDir {
   public:
    explicit WorkDir(const std::string& dataParent);
    ~WorkDir();
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path runtimeDir() const { return path_ / "runtime"; }

   private:
    std::filesystem::path path_;
};

}  // namespace bench
