// The two halves of the asset build. Each writes its numbered files into outDir and returns
// false (after printing why to stderr) when a source cannot be read or a file written.
#pragma once

#include <string>

namespace assets {

struct BuildPaths {
    std::string sourceDir;  // assets/
    std::string outDir;     // build/data/
};

bool buildPictures(const BuildPaths& paths);  // files 1 to 26
bool buildSounds(const BuildPaths& paths);    // files 27 to 32

}  // namespace assets
