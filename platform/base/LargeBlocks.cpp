/*
 * Gives big buffers memory of their own, so that the kernel can back them with 2 MB pages. From 2
 * MB up, allocateLarge maps an aligned region and passes it to adviseHugePages; below that, or
 * where mapping is compiled out, it uses operator new. No record is kept of which way a block
 * came: freeLarge decides again from the size alone, so both must apply the same threshold and
 * rounding.
 */
#include "base/LargeBlocks.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
#define QORH_LARGE_BLOCKS_MAPPED 1
#endif

namespace base {

namespace {

constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;

std::uintptr_t alignedUp(std::uintptr_t v) { return (v + kHuge - 1) & ~(kHuge - 1); }
std::uintptr_t alignedDown(std::uintptr_t v) { return v & ~(kHuge - 1); }

} // namespace

void adviseHugePages(const void *p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Rounds inward, since the advice may only cover whole huge pages inside the block; a block
    // that contains none leaves end at or below begin.
    const std::uintptr_t begin = alignedUp(reinterpret_cast<std::uintptr_t>(p));
    const std::uintptr_t end = alignedDown(reinterpret_cast<std::uintptr_t>(p) + bytes);
    // refused where the kernel has no huge pages: the block is then the same memory as before
    if (end > begin) (void)madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

void *allocateLarge(std::size_t bytes) {
#if defined(QORH_LARGE_BLOCKS_MAPPED)
    if (bytes >= kHuge) {
        // Keeps the rounding up and the extra 2 MB below from wrapping around to a tiny size.
        if (bytes > std::size_t(-1) / 2) throw std::bad_alloc();
        // mapped with 2 MB to spare, then cut to its aligned part
        const std::size_t size = alignedUp(bytes);
        void *raw = mmap(nullptr, size + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) throw std::bad_alloc();
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(raw), aligned = alignedUp(at);
        if (aligned > at) munmap(raw, aligned - at);
        // The front cut is always shorter than 2 MB, so this tail is never empty: for a mapping at
        // 5 MB, aligned is 6 MB and 1 MB goes at each end.
        munmap(reinterpret_cast<void *>(aligned + size), at + kHuge - aligned);
        adviseHugePages(reinterpret_cast<void *>(aligned), size);
        return reinterpret_cast<void *>(aligned);
    }
#endif
    return ::operator new(bytes);
}

void freeLarge(void *p, std::size_t bytes) noexcept {
#if defined(QORH_LARGE_BLOCKS_MAPPED)
    if (p && bytes >= kHuge) {
        // Rounding the size again gives the exact length that allocateLarge kept mapped.
        munmap(p, alignedUp(bytes));
        return;
    }
#else
    (void)bytes;
#endif
    ::operator delete(p);
}

} // namespace base
