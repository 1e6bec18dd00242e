// Placeholder until the game is written.
#include "game/game.h"
int WinMain(void*, void*, char*, int) { return -1; }
