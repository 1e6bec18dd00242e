/*
 * Reads a regular file whole into a vector, or returns nothing and puts the reason in `problem`.
 * The size is taken from the open descriptor and checked against the limit before memory is
 * allocated. A loop then reads until exactly that many bytes have arrived.
 */
#include "kit/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kit {
namespace {

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileBytes(const char* path, std::size_t limit,
                                                       std::string& problem) {
    if (path == nullptr || *path == '\0') {
        problem = "no file name";
        return std::nullopt;
    }
    // Without O_NONBLOCK the open of a FIFO waits for a writer, forever if none comes; for a
    // regular file the flag changes nothing.
    FileDescriptor file(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        problem = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    // Asking the descriptor, not the path, means the file checked is the file read, even if the
    // name is replaced meanwhile.
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.st_size) > limit) {
        problem = "file too large (" + std::to_string(info.st_size) + " bytes)";
        return std::nullopt;
    }
    // An empty file gives an empty vector, which is a success here; the caller must test for it.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(file.fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        // A read of 0 is the end of the file before the size seen by fstat, and would otherwise
        // loop forever.
        if (got <= 0) {
            problem = got < 0 ? std::strerror(errno) : "file shrank while reading";
            return std::nullopt;
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

}  // namespace kit
