// make_assets ASSETS_DIR OUT_DIR: builds the game's data files, the same bytes every time.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/make_assets/build.h"

// Exit status 2 means wrong usage, 1 a failed build and 0 success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_assets ASSETS_DIR OUT_DIR\n");
        return 2;
    }
    const assets::BuildPaths paths{argv[1], argv[2]};
    std::error_code error;
    std::filesystem::create_directories(paths.outDir, error);
    if (error) {
        std::fprintf(stderr, "make_assets: cannot create %s: %s\n", argv[2],
                     error.message().c_str());
        return 1;
    }
    // Both halves run before either result is tested, so a fault in the pictures does not hide one
    // in the sounds.
    const bool pictures = assets::buildPictures(paths);
    const bool sounds = assets::buildSounds(paths);
    return pictures && sounds ? 0 : 1;
}
