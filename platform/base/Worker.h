// A step that cannot be cut into pieces (a file copy, an fsync) run on a worker thread, so that
// the calling thread, a window's, keeps its event loop turning meanwhile.
#pragma once

#include <functional>

namespace base {

// Runs work on a thread of its own and, until it has ended, calls meanwhile on the calling
// thread every intervalMs milliseconds. What work throws is thrown here, after it has ended.
// Work must touch nothing the calling thread uses meanwhile.
void runInWorker(const std::function<void()> &work, const std::function<void()> &meanwhile, int intervalMs = 10);

} // namespace base
