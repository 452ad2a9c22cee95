/*
 * Runs queued jobs on a fixed set of threads, each looping in run() until the pool stops. A thread
 * first catches up with the work onEveryThread() has listed, then takes one job at a time from the
 * front of the queue. The queue, that list and the stop flag are shared under one mutex. The
 * process-wide pools at the end are built at first use.
 */
#include "runtime/core/worker_pool.h"

#include <algorithm>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace reel {

namespace {
thread_local bool t_background = false;
}

bool WorkerPool::inBackground() {
    return t_background;
}

WorkerPool::WorkerPool(size_t threads, bool background) : m_background(background) {
    threads = std::max<size_t>(1, threads);
#if defined(__EMSCRIPTEN__)
    threads = 0;
#endif
    for (size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { run(); });
    }
}

// Jobs already queued still run: a stopping thread returns only when it finds the queue empty, so
// join() may wait for them.
WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) {
        t.join();
    }
}

void WorkerPool::onEveryThread(std::function<void()> work) {
#if defined(__EMSCRIPTEN__)
    work();
#else
    {
        std::lock_guard lock(m_mutex);
        m_everyThread.push_back(std::make_shared<const std::function<void()>>(std::move(work)));
    }
    m_wake.notify_all();
#endif
}

void WorkerPool::run() {
    bool applied = false;
    size_t everyDone = 0;  // of m_everyThread, run on this thread
    while (true) {
        // Declared inside the loop, so a job and whatever it captured are destroyed before the
        // thread waits again.
        std::function<void()> work;
        std::shared_ptr<const std::function<void()>> every;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] {
                return m_stopping || !m_queue.empty() || everyDone < m_everyThread.size();
            });
            if (m_stopping && m_queue.empty()) {
                return;  // nothing left to do
            }
            if (everyDone < m_everyThread.size()) {
                // The index is this thread's own, so it takes the entries in order, each once. The
                // copied pointer stays valid after the unlock even if the list grows.
                every = m_everyThread[everyDone++];
            } else {
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
        }
        if (every) {
            work = [every] {
                try {
                    (*every)();
                } catch (...) {
                    // What a thread sets up for itself only spares later jobs time.
                }
            };
        }
        // The system is asked only when the setting differs from what this thread last applied; in
        // a background pool that is before its first work.
        if (const bool background = m_background; background != applied) {
            applied = background;
            t_background = background;
#if defined(__linux__)
            // A thread's own nice value (Linux gives each thread one); failure only costs
            // priority (going back up may take a privilege the process lacks).
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), background ? 10 : 0);
#endif
        }
        work();
    }
}

size_t WorkerPool::usableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<size_t>(CPU_COUNT(&set));
    }
#endif
    // hardware_concurrency() may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool& WorkerPool::loads() {
    static WorkerPool pool(2);
    return pool;
}

WorkerPool& WorkerPool::decodes() {
    // With 2 usable cores this gives 2 threads, with 16 it gives 4.
    static WorkerPool pool(std::clamp<size_t>(usableCores(), 1, 4));
    return pool;
}

WorkerPool& WorkerPool::soundHeads() {
    static WorkerPool pool(1, true);
    return pool;
}

WorkerPool& WorkerPool::pictures() {
    static WorkerPool pool(usableCores() >= 4 ? 2 : 1, true);
    return pool;
}

}  // namespace reel
