// Large blocks of memory met for the first time. A process is given fresh memory a page of 4 kB
// at a time, and in a virtual machine each page's first use can cost more than the work done on
// it (about 3 ms a megabyte on this project's machines, where making the pages present in
// advance does not help). A block of megabytes backed by huge pages takes one such step for
// every 2 MB. Where the system gives no huge pages, or under the address sanitizer (which must
// see every block), the blocks are the heap's as usual.
#pragma once

#include <cstddef>
#include <new>

namespace base {

// Asks for huge pages under the 2 MB-aligned part of [p, p + bytes): for a block just
// allocated and not yet written, whose allocation cannot be chosen (a QByteArray's).
void adviseHugePages(const void *p, std::size_t bytes);

// A block of at least 2 MB is a mapping of its own, aligned to 2 MB and asked for huge pages
// whole; a smaller one comes from the heap. freeLarge takes the size allocateLarge was given.
void *allocateLarge(std::size_t bytes);
void freeLarge(void *p, std::size_t bytes) noexcept;

// For the containers that grow to megabytes with a book's size: std::vector<T, LargeBlocks<T>>.
template <class T> struct LargeBlocks {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t), "the heap's alignment is assumed");
    LargeBlocks() = default;
    template <class U> LargeBlocks(const LargeBlocks<U> &) noexcept {}
    T *allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T *>(allocateLarge(n * sizeof(T)));
    }
    void deallocate(T *p, std::size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    friend bool operator==(const LargeBlocks &, const LargeBlocks &) noexcept { return true; }
};

} // namespace base
