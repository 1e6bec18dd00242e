// The kit started and the game's assets loaded exactly as the game's own start-up does, and the
// play state of a busy frame.
#pragma once

namespace bench {

// SetScreenMode to PlayMusicFile, the game's calls in the game's order. False when the kit
// does not start.
bool startGame();
void stopGame();

// Figure, enemy (in the panel's corner, so its top picture is drawn too), boss, shot, ten live
// bullets, five lives and two long score texts.
void setBusyFrame();

// One frame of play as the game runs it, every step, without the end test's game over.
void playOneFrame();

// One pass of the title menu as the game runs it, with no key held.
void menuPass();

}  // namespace bench
