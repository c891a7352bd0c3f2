// Counts every heap allocation made through operator new in the program,
// for the benchmarks that show what a log line, a step or a frame
// allocates. It replaces the global operator new and delete, so exactly one
// source file of a program includes it.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace fy::bench {

inline std::atomic<uint64_t> g_allocationCount{0};

// Allocations so far; compare two readings.
inline uint64_t AllocationCount() {
    return g_allocationCount.load(std::memory_order_relaxed);
}

}  // namespace fy::bench

// Out of line, so that the compiler pairs these calls with each other rather
// than with malloc and free; GCC still takes the malloc in the replaced new
// and the free in the replaced delete for a mismatched pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
[[gnu::noinline]] void* operator new(std::size_t n) {
    fy::bench::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
