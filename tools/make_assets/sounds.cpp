// Placeholder until the sounds are made.
#include "tools/make_assets/build.h"
namespace assets {
bool buildSounds(const BuildPaths&) { return true; }
}  // namespace assets
