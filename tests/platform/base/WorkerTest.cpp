// A step run on a worker thread while the calling thread keeps doing its own work (a window's
// event loop): the caller's work runs on the caller's thread for as long as the step runs, and
// what the step throws comes back to the caller.
#include "base/Errors.h"
#include "base/Worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(Worker, TheCallerKeepsTurningUntilTheStepHasEnded)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> turns{0};
    std::atomic<bool> sawCallerThread{false};
    std::thread::id workerThread;
    std::atomic<bool> ended{false};
    // The step ends only after the caller has turned three times: it cannot have been run first
    // and the turns afterwards. A broken helper gives up after a while instead of hanging.
    base::runInWorker(
        [&] {
            workerThread = std::this_thread::get_id();
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (turns < 3 && std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ended = true;
        },
        [&] {
            if (std::this_thread::get_id() == caller) sawCallerThread = true;
            ++turns;
        },
        1);
    EXPECT_TRUE(ended);
    EXPECT_GE(turns, 3);
    EXPECT_TRUE(sawCallerThread);
    EXPECT_NE(workerThread, caller);

    // A step that ends at once needs no turn at all.
    int quick = 0;
    base::runInWorker([&] { quick = 1; }, [] {});
    EXPECT_EQ(quick, 1);
}

TEST(Worker, WhatTheStepThrowsComesBackToTheCaller)
{
    try {
        base::runInWorker([] { throw base::RuntimeError(base::DiskFull, "/x/Qo-RH-FCH.Mdb"); }, [] {});
        FAIL() << "nothing thrown";
    } catch (const base::RuntimeError &e) {
        EXPECT_EQ(e.number(), base::DiskFull);
        EXPECT_TRUE(e.detail().contains("Qo-RH-FCH.Mdb"));
    }
    EXPECT_THROW(base::runInWorker([] { throw std::logic_error("x"); }, [] {}), std::logic_error);
}

} // namespace
