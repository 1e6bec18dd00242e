// "AppLog.txt": opened, appended and closed for every line, so the file is always complete on
// disk and the game can delete it at quit without the kit holding it open.
#include "kit/log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace kit {
namespace {

constexpr const char* kLogPath = "AppLog.txt";

struct LogState {
    std::mutex mutex;  // the sound thread may log too
};
LogState logState;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

void logBegin() {
    std::lock_guard lock(logState.mutex);
    File file(std::fopen(kLogPath, "w"));
}

void logLine(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string line(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    line += '\n';

    std::lock_guard lock(logState.mutex);
    File file(std::fopen(kLogPath, "a"));
    if (file) std::fputs(line.c_str(), file.get());
}

}  // namespace kit
