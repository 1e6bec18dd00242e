// Image handles, as the rest of the kit sees them.
#pragma once

#include <cstdint>

#include "kit/image.h"
#include "kit/image_runs.h"

namespace kit {

inline constexpr int kMaxGraphs = 3000;

// One image handle: its pixels, its transparent colour (the one set when it was created) and
// its opaque runs under that colour.
struct Graph {
    Image image;
    std::uint16_t transparent = 0;
    RunRows opaque;
};

void graphsShutdown();  // free every image (ShutdownKit and the close of the window)

// The image behind a handle, or nullptr for a negative, unused, deleted or too large handle.
// Valid until the next load or delete.
const Graph* graphAt(int handle);

}  // namespace kit
