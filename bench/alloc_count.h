// Counts of heap allocations, taken by the benchmark's own malloc family, which hands every call
// on to the C library's allocator. operator new goes through malloc and is counted there.
#pragma once

namespace bench {

struct AllocCount {
    long long process = 0;  // every thread: the audio threads included
    long long thread = 0;   // the calling thread only: the game's
};

AllocCount allocCount();

}  // namespace bench
