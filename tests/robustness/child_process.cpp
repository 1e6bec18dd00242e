/*
 * Forks a child to run a function, collects what it writes to a pipe, then turns its wait status
 * into an exit code or a signal. The child may first give its folder and itself to an unprivileged
 * user. That step cannot be undone, so it belongs inside the child.
 */
#include "tests/robustness/child_process.h"

#include <filesystem>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Debian's "nobody".
constexpr uid_t kUnprivilegedId = 65534;
}  // namespace

ChildResult RunInChild(const std::function<int(int reportFd)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Text still buffered at the fork would exist in both processes and could come out twice.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int code = body(fds[1]);
        // Leave without the parent's atexit work (the test framework's output).
        _exit(code);
    }
    // The read loop sees the end only once no write end is open, this one included.
    close(fds[1]);
    ChildResult result;
    char buffer[4096];
    ssize_t got;
    // Reading comes before waitpid, since a child blocked on a full pipe would never exit.
    while ((got = read(fds[0], buffer, sizeof buffer)) > 0) {
        result.report.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

std::string Describe(const ChildResult& result) {
    if (result.exited) return "exit code " + std::to_string(result.exitCode);
    return "killed by signal " + std::to_string(result.signal);
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

bool BecomeUnprivileged(const std::string& folder) {
    namespace fs = std::filesystem;
    if (geteuid() != 0) return true;
    if (chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return false;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) return false;
    }
    // Groups go first, because after setuid the process may no longer change them.
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 &&
           setuid(kUnprivilegedId) == 0 && geteuid() != 0;
}
