/*
 * Counts calls at named points and can kill the process at a chosen one. The wrappers pass through
 * FaultPoint first and then call the C library, sharing one counter with points the test reports
 * itself. A run armed with 0 yields the count and the names; a later run armed with a number from
 * that range dies there.
 */
#include "tests/robustness/file_faults.h"

#include <signal.h>
#include <stdio.h>
#include <unistd.h>

namespace {
bool armed = false;
long count = 0;
long killAt = 0;
std::vector<std::string> trace;

}  // namespace

void FaultPoint(const char* name) {
    if (!armed) return;
    count++;
    // With killAt 3, two points pass and the third raises SIGKILL, which cannot be caught, so
    // buffered stream data is lost as in a real kill. The count is at least 1 here, so killAt 0
    // never matches.
    if (count == killAt) raise(SIGKILL);
    if (killAt == 0) trace.emplace_back(name);
}

// Counter and trace start afresh, so numbers from one run fit the next only if both arm at the
// same moment.
void ArmFaults(long at) {
    armed = true;
    count = 0;
    killAt = at;
    trace.clear();
}

long FaultPointCount() {
    return count;
}
const std::vector<std::string>& FaultPointTrace() {
    return trace;
}

// The linker sends the game's calls here (-Wl,--wrap=NAME); __real_NAME is the C library's.
extern "C" {
FILE* __real_fopen(const char* path, const char* mode);
FILE* __real_freopen(const char* path, const char* mode, FILE* stream);
int __real_fclose(FILE* stream);
int __real_fputs(const char* text, FILE* stream);
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);
int __real_fflush(FILE* stream);
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_remove(const char* path);
int __real_unlink(const char* path);

FILE* __wrap_fopen(const char* path, const char* mode) {
    FaultPoint("file:fopen");
    return __real_fopen(path, mode);
}
FILE* __wrap_freopen(const char* path, const char* mode, FILE* stream) {
    FaultPoint("file:freopen");
    return __real_freopen(path, mode, stream);
}
int __wrap_fclose(FILE* stream) {
    FaultPoint("file:fclose");
    return __real_fclose(stream);
}
int __wrap_fputs(const char* text, FILE* stream) {
    FaultPoint("file:fputs");
    return __real_fputs(text, stream);
}
size_t __wrap_fwrite(const void* data, size_t size, size_t n, FILE* stream) {
    FaultPoint("file:fwrite");
    return __real_fwrite(data, size, n, stream);
}
int __wrap_fflush(FILE* stream) {
    FaultPoint("file:fflush");
    return __real_fflush(stream);
}
int __wrap_fsync(int fd) {
    FaultPoint("file:fsync");
    return __real_fsync(fd);
}
int __wrap_fdatasync(int fd) {
    FaultPoint("file:fdatasync");
    return __real_fdatasync(fd);
}
// A kill here comes before the rename, so `to` is still as it was.
int __wrap_rename(const char* from, const char* to) {
    FaultPoint("file:rename");
    return __real_rename(from, to);
}
int __wrap_remove(const char* path) {
    FaultPoint("file:remove");
    return __real_remove(path);
}
int __wrap_unlink(const char* path) {
    FaultPoint("file:unlink");
    return __real_unlink(path);
}
}
