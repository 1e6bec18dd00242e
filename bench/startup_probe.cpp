// The game itself, with four kit calls wrapped at link time to note when they happen: the end
// of InitializeKit, the return of PlayMusicFile, the opening's first wait and the first present.
// At the first present it writes the times (CLOCK_MONOTONIC, ns) and ends the process.
// The kit's functions are C++, so the linker wraps them under their mangled names.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" {
int __real__Z13InitializeKitv();
int __real__Z13PlayMusicFilePKci(const char* path, int type);
int __real__Z16WaitMillisecondsi(int ms);
int __real__Z13PresentScreenv();
}

namespace {

struct ProbeTimes {
    long long initialized = 0;
    long long musicStarted = 0;
    long long waitStart = 0;
    long long waitEnd = 0;
};
ProbeTimes times;

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

}  // namespace

extern "C" int __wrap__Z13InitializeKitv() {
    const int result = __real__Z13InitializeKitv();
    times.initialized = nowNs();
    return result;
}

extern "C" int __wrap__Z13PlayMusicFilePKci(const char* path, int type) {
    const int result = __real__Z13PlayMusicFilePKci(path, type);
    times.musicStarted = nowNs();
    return result;
}

extern "C" int __wrap__Z16WaitMillisecondsi(int ms) {
    const bool first = times.waitStart == 0;
    if (first) times.waitStart = nowNs();
    const int result = __real__Z16WaitMillisecondsi(ms);
    if (first) times.waitEnd = nowNs();
    return result;
}

extern "C" int __wrap__Z13PresentScreenv() {
    const int result = __real__Z13PresentScreenv();
    const long long presented = nowNs();
    const char* out = std::getenv("QUENLOFT_PROBE_OUT");
    if (out != nullptr) {
        if (std::FILE* file = std::fopen(out, "w")) {
            std::fprintf(file, "%lld %lld %lld %lld %lld\n", times.initialized, times.musicStarted,
                         times.waitStart, times.waitEnd, presented);
            std::fclose(file);
        }
    }
    _exit(0);  // the start-up is what is measured; the rest of the run is not needed
    return result;
}
