// Counts the live bytes of every allocation made through operator new, and the most held
// at one time since the last reset. Every allocation of the search goes through operator
// new, so this gives the search's own peak, independent of what the allocator keeps around.
// Include it in exactly one file of a program: it replaces the global operator new.
#pragma once

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

// The replacement operators below hand malloc's blocks out and back, which the compiler
// cannot see through once these are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace countedHeap {
inline size_t liveBytes = 0;
inline size_t peakBytes = 0;

inline void* take(size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (p) {
        liveBytes += malloc_usable_size(p);
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return p;
}
inline void give(void* p) {
    if (!p) return;
    liveBytes -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace countedHeap

void* operator new(size_t n) {
    void* p = countedHeap::take(n);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return countedHeap::take(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return countedHeap::take(n);
}
void operator delete(void* p) noexcept {
    countedHeap::give(p);
}
void operator delete[](void* p) noexcept {
    countedHeap::give(p);
}
void operator delete(void* p, size_t) noexcept {
    countedHeap::give(p);
}
void operator delete[](void* p, size_t) noexcept {
    countedHeap::give(p);
}
