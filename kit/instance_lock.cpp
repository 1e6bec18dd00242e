/*
 * Holds an exclusive flock through an open descriptor: acquire stores it in fd_ only once the lock
 * is won, and release closes it. The file itself stays on disk, as its existence means nothing
 * without the lock.
 */
#include "kit/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kit {
namespace {

constexpr const char* kLockName = "quenloft.lock";

std::filesystem::path lockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') return runtime;
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : temp;
}

}  // namespace

InstanceLock::Result InstanceLock::acquire(std::string& reason) {
    // A second open would compete with our own flock and report busy.
    if (fd_ >= 0) return Result::held;
    const std::filesystem::path path = lockFolder() / kLockName;
    // Without O_CLOEXEC a program started from here could keep the lock after we exit.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = path.string() + ": " + std::strerror(errno);
        return Result::unavailable;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return Result::busy;
        reason = path.string() + ": " + std::strerror(error);
        return Result::unavailable;
    }
    fd_ = fd;
    return Result::held;
}

void InstanceLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing drops the flock
    fd_ = -1;
}

}  // namespace kit
