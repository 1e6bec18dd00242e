// The process's start: hand over to the game's entry point and end with its result.
#include "game/game.h"

int main() {
    return WinMain(nullptr, nullptr, nullptr, 0);
}
