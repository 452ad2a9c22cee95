#include "runtime/core/worker_pool.h"

#include <algorithm>

namespace reel {

WorkerPool::WorkerPool(size_t threads) {
    threads = std::max<size_t>(1, threads);
    for (size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { run(); });
    }
}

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

void WorkerPool::run() {
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) {
                return;  // stopping, and nothing left to do
            }
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        work();
    }
}

WorkerPool& WorkerPool::loads() {
    static WorkerPool pool(2);
    return pool;
}

WorkerPool& WorkerPool::decodes() {
    static WorkerPool pool(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
    return pool;
}

}  // namespace reel
