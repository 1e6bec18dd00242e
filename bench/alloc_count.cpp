// The malloc family of the benchmark binary. Defined in the executable, these take the place
// of the C library's for the shared libraries too (SDL, FluidSynth, the C++ library).
// No C library header here: its declarations carry noexcept, which these must not repeat
// differently.
#include "bench/alloc_count.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<long long> processAllocations{0};
thread_local long long threadAllocations = 0;

void noteAllocation() {
    processAllocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    noteAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    noteAllocation();
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    noteAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    noteAllocation();
    // A power of two that is a multiple of sizeof(void*), as the C library demands.
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) {
        return 22;  // EINVAL
    }
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr) return 12;  // ENOMEM
    *result = pointer;
    return 0;
}

void free(void* pointer) {
    __libc_free(pointer);
}

}  // extern "C"

namespace bench {

AllocCount allocCount() {
    return {processAllocations.load(std::memory_order_relaxed), threadAllocations};
}

}  // namespace bench
