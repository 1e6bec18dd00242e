// Placeholder until the pictures are drawn.
#include "tools/make_assets/build.h"
namespace assets {
bool buildPictures(const BuildPaths&) { return true; }
}  // namespace assets
