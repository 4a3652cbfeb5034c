#pragma once
// Counts the heap allocations of a benchmark program's frame thread: the program's operator new is
// replaced, so this header belongs in exactly one file of each program. Other threads (the settings
// writer) are not the frame's and are not counted.
#include <cstdlib>
#include <new>

inline thread_local long g_allocs = 0;

// The counting allocator pairs malloc with free on purpose; GCC sees through the replacement and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
