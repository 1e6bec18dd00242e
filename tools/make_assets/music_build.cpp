#include "tools/make_assets/music_build.h"
namespace assets {
bool buildMusic(const BuildPaths&, const std::string&, int) {
    return true;
}
}  // namespace assets
