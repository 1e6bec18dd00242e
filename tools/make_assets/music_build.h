// The background music: a score in assets/music/ written out as a Standard MIDI File.
#pragma once

#include <string>

#include "tools/make_assets/build.h"

namespace assets {

// Reads assets/music/<scoreName> and writes <outDir>/<fileNumber>.dat; false (after printing
// why) on a fault in the score or the file.
bool buildMusic(const BuildPaths& paths, const std::string& scoreName, int fileNumber);

}  // namespace assets
