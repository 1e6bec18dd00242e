// One running copy per user: an advisory lock on a file of the kit.
#pragma once

#include <string>

namespace kit {

class InstanceLock {
   public:
    enum class Result {
        held,         // this process owns the lock now
        busy,         // another copy holds it
        unavailable,  // the lock file could not be opened; the reason says why
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    // In $XDG_RUNTIME_DIR, or the system's temporary folder when that is unset.
    Result acquire(std::string& reason);
    void release();

   private:
    int fd_ = -1;
};

}  // namespace kit
