// Under the sanitizers: SDL keeps a per-thread error buffer when SDL_mixer sets an error while
// the kit loads the music on its loader thread; the thread ends, the buffer stays. Full stacks
// let the suppression name that loader instead of all of SDL.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:Mix_LoadMUSType_RW\n";
}
