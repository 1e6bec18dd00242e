// The physical limit of the busy play frame: a memset of the back buffer, then one memcpy per
// draw of as many bytes as the draw's clipped rectangle holds. No key test, no clipping work:
// only the memory traffic that any blitter must do.
#pragma once

namespace bench {

// Notes the draws of the busy frame (after the kit has loaded the game's pictures and the
// play state is set); a text counts as its box of characters, each textAdvance x textHeight.
void memoryLimitStart(int textAdvance, int textHeight);

void memoryLimitFrame();

long long memoryLimitBytes();  // written per frame, the memset included

}  // namespace bench
