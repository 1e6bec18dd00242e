// The game: constants, asset handles and state.
#pragma once

// The entry point, called by main as the C runtime's start-up would; its arguments are unused.
int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand);
