#pragma once
// The heap one operation needs: the benchmark program's operator new and delete count the
// bytes in use and their peak. Include in exactly one source file of a benchmark program.

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

namespace bench {
inline std::atomic<long long> gHeap{0}, gPeak{0};

// Peak heap, above what was in use before, while `op` runs.
inline long long PeakOf(const std::function<void()>& op) {
    const long long base = gHeap.load();
    gPeak = base;
    op();
    return gPeak.load() - base;
}
} // namespace bench

// Each block carries its size in front, so that delete can count it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<size_t*>(p) = n;
    const long long now = bench::gHeap += static_cast<long long>(n);
    long long peak = bench::gPeak.load();
    while (now > peak && !bench::gPeak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    bench::gHeap -= static_cast<long long>(*reinterpret_cast<size_t*>(base));
    std::free(base);
}
void operator delete(void* p, size_t) noexcept {
    operator delete(p);
}
void* operator new[](size_t n) {
    return operator new(n);
}
void operator delete[](void* p) noexcept {
    operator delete(p);
}
void operator delete[](void* p, size_t) noexcept {
    operator delete(p);
}
#pragma GCC diagnostic pop
