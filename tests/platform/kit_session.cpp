/*
 * Gives each test a fresh folder that serves as working directory and holds the runtime folder,
 * the log and the marker files. The settings go through environment variables and the current
 * directory, which a child started by runChild inherits. TearDown stops the kit before it leaves
 * the folder and deletes it.
 */
#include "kit_session.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "kit/kit.h"

extern char** environ;

void KitSession::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenloft-platform-XXXXXX");
    // mkdtemp writes the name it chose over the X characters, so pattern holds the real path
    // afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "mkdtemp " << pattern;
    folder_ = pattern;
    runtime_ = folder_ / "run";
    std::filesystem::create_directory(runtime_);
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetScreenMode(640, 480, 16);
    SetWindowCaption("Quenloft");
}

void KitSession::TearDown() {
    ShutdownKit();
    std::filesystem::current_path(previousDirectory_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string KitSession::readLog() const {
    std::ifstream file(folder_ / "AppLog.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int KitSession::runChild(const std::string& mode) const {
    std::string path = PLATFORM_CHILD_PATH;
    std::string argument = mode;
    // The child's main wants argc to be 2, which is the path plus the mode; the null pointer ends
    // the list.
    std::vector<char*> argv{path.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1000;
    }
    int status = 0;
    // Death by a signal also ends here. -1000 cannot clash with a real exit status, which lies
    // between 0 and 255.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1000;
    return WEXITSTATUS(status);
}
