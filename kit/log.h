// The kit's log file, "AppLog.txt" in the working directory.
#pragma once

namespace kit {

void logBegin();  // start the log anew (truncates it)
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));  // one line

}  // namespace kit
