#pragma once

// Long-lived worker threads for loads. Reusing a few threads, rather than starting one per load,
// keeps the C allocator from growing a fresh arena for every load. In the browser there are no
// threads (any web server must do, without the headers shared memory needs): a job runs on the
// calling thread as it is submitted, and the pool counts as one worker; but where the page lends
// its idle time (lendIdleTime), a background pool's job waits for a slice of it instead.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace reel {

// Waits, when it goes, for every job of `running` still under way: a scope whose jobs refer to
// its locals keeps them alive this way however it is left (a return, an exception).
struct WaitForJobs {
    std::vector<std::future<void>>& running;
    ~WaitForJobs() {
        for (std::future<void>& r : running) {
            if (r.valid()) {
                r.wait();
            }
        }
    }
};

class WorkerPool {
  public:
    // `background`: the threads run at a lower priority than the app's loop, so that on a
    // device of one or two cores the work they do beside it never delays a tick.
    explicit WorkerPool(size_t threads, bool background = false);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    template <class F>
    auto submit(F work) -> std::future<decltype(work())> {
        using Result = decltype(work());
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
        std::future<Result> future = task->get_future();
        enqueue([task] { (*task)(); });
        return future;
    }

    size_t threadCount() const { return std::max<size_t>(1, m_threads.size()); }
    // Changes the priority of the pool's threads from their next job on (see the constructor):
    // a window's loop lowers the loads beside it, where nothing waits for a load to finish.
    void setBackground(bool background) { m_background = background; }

    // Whether jobs wait in the queue (a long job may then hand its rest to a new one, behind
    // them), and whether the pool is being shut down.
    bool othersWaiting() {
        std::lock_guard lock(m_mutex);
        return !m_queue.empty();
    }
    bool stopping() {
        std::lock_guard lock(m_mutex);
        return m_stopping;
    }

    // Whether any pool's worker has a job under way or waiting: a process that is quitting ends
    // at once rather than after it (a picture being drawn, a movie being read, that no one will
    // see).
    static bool anyBusy();

    // Whether the calling thread is a worker of a background pool.
    static bool inBackground();

    // In the browser: from now on, the jobs of background pools run in the page's idle slices
    // (between its frames, before the next tick is due), one job a slice, in the order given.
    // Elsewhere nothing changes.
    static void lendIdleTime();
    static bool idleTimeLent();
    // Whether a job that goes through a list of work should hand the rest to a new job now: in
    // the browser, once the idle slice it runs in is spent; never elsewhere.
    static bool timeUp();

    // The cores this process may run on (its CPU affinity where the system tells it), at least 1.
    static size_t usableCores();

    // Reads, parses and prepares movies.
    static WorkerPool& loads();
    // Decodes the sounds of a movie being prepared (never waits on `loads`).
    static WorkerPool& decodes();
    // Rasterises pictures ahead of the frames that show them.
    static WorkerPool& pictures();
    // Decodes the heads of a loaded movie's sounds ahead of their first play: one thread at
    // background priority, since nothing waits for it.
    static WorkerPool& soundHeads();

  private:
    // Queues `job` for the threads; a pool without threads (the browser's) runs it now, or a
    // background one in the page's idle time where it lends it.
    void enqueue(std::function<void()> job);
    void run();
    // Queues `job` for the page's idle time; false where it lends none.
    static bool laterInIdleTime(const std::function<void()>& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
    std::atomic<bool> m_background{false};
    std::vector<std::thread> m_threads;
};

}  // namespace reel
