// Large blocks of memory met for the first time. A process is given fresh memory a page of 4 kB
// at a time, each page a trip into the kernel; in a virtual machine such a trip can cost more
// than the work done on the page (about 3 ms a megabyte on this project's machines). A block
// of megabytes asked to be backed by huge pages before it is first written takes one trip for
// every 2 MB instead. Where the system gives no huge pages nothing changes.
#pragma once

#include <cstddef>
#include <vector>

namespace base {

// Asks for huge pages under the 2 MB-aligned part of [p, p + bytes). Meant for a block just
// allocated and not yet written: pages already in use stay as they are.
void adviseHugePages(const void *p, std::size_t bytes);

// v.reserve(n), the new room asked to be backed by huge pages when it is large. Only where v
// has nothing yet in it, as then its room is still untouched.
template <class T, class A> void reserveLarge(std::vector<T, A> &v, std::size_t n) {
    if (v.capacity() >= n) return;
    const bool empty = v.empty();
    v.reserve(n);
    if (empty) adviseHugePages(v.data(), v.capacity() * sizeof(T));
}

} // namespace base
