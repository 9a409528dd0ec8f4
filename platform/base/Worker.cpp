/*
 * Runs a packaged task on a second thread while the caller waits on its future in short slices;
 * the future marks the end and carries an exception back.
 */
#include "base/Worker.h"

#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace base {

void runInWorker(const std::function<void()> &work, const std::function<void()> &meanwhile, int intervalMs)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    std::thread worker(std::move(task));
    try {
        while (done.wait_for(std::chrono::milliseconds(intervalMs)) != std::future_status::ready)
            if (meanwhile) meanwhile();
    } catch (...) {
        // The worker is never left running on its own.
        worker.join();
        throw;
    }
    // Joined before get, which may rethrow: destroying a thread still joinable would end the
    // program.
    worker.join();
    done.get();
}

} // namespace base
