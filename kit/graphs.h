// Image handles, as the rest of the kit sees them.
#pragma once

namespace kit {

void graphsShutdown();  // free every image (ShutdownKit and the close of the window)

}  // namespace kit
