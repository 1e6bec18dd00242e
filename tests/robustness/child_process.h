// Runs a piece of a test in a forked child, so that a game run starts from fresh globals and a
// kill, a file-size limit or dropped privileges stay inside it.
#pragma once

#include <functional>
#include <string>

struct ChildResult {
    bool exited = false;  // ended through exit; else killed by `signal`
    int exitCode = 0;
    int signal = 0;
    std::string report;  // what the child wrote to its report pipe
};

// `body` gets the write end of a pipe for its report; its result becomes the exit code.
ChildResult RunInChild(const std::function<int(int reportFd)>& body);

// "exit code 0" or "killed by signal 9", for messages.
std::string Describe(const ChildResult& result);

// True when the process runs as root, where file permissions do not bite.
bool RunningAsRoot();
// In a child: hand `folder` (recursively) to the unprivileged user and become that user, so
// permissions bite again. False when that is not possible.
bool BecomeUnprivileged(const std::string& folder);
