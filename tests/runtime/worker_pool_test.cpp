// What each thread of a worker pool sets up for itself runs once on every thread, before the
// next job that thread takes, busy threads included.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/worker_pool.h"

namespace reel {
namespace {

TEST(WorkerPool, EveryThreadSetsUpOnceBeforeItsNextJob) {
    WorkerPool pool(3);
    std::mutex mutex;
    std::map<std::thread::id, int> setUps;
    auto setUpHere = [&] {
        std::lock_guard lock(mutex);
        return setUps.count(std::this_thread::get_id()) > 0;
    };
    // Every thread busy when the set-up is asked for.
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::vector<std::future<void>> busy;
    for (int i = 0; i < 3; ++i) {
        busy.push_back(pool.submit([open] { open.wait(); }));
    }
    pool.onEveryThread([&] {
        std::lock_guard lock(mutex);
        ++setUps[std::this_thread::get_id()];
    });
    gate.set_value();
    std::vector<std::future<bool>> later;
    for (int i = 0; i < 12; ++i) {
        later.push_back(pool.submit(setUpHere));
    }
    for (std::future<bool>& job : later) {
        EXPECT_TRUE(job.get()) << "a job ran on a thread before its set-up";
    }
    // A thread that took none of them sets up once it is idle.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex);
            if (setUps.size() == 3) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(mutex);
    ASSERT_EQ(setUps.size(), 3u);
    for (const auto& [thread, count] : setUps) {
        EXPECT_EQ(count, 1);
    }
}

}  // namespace
}  // namespace reel
