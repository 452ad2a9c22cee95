#include "runtime/load/worker_pool.h"

#include <algorithm>
#include <atomic>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

extern "C" {
// The page's side (runtime/web/library_reel.js): a slice of its idle time for the next job, and
// whether the slice running now is spent.
void reel_web_idle(double estimateMs);
int reel_web_time_up();
}
#endif

namespace reel {

namespace {
thread_local bool t_background = false;
std::atomic<size_t> g_busy{0};  // jobs queued or running, in every pool

#if defined(__EMSCRIPTEN__)
bool g_idleTimeLent = false;

std::deque<std::function<void()>>& idleJobs() {
    static std::deque<std::function<void()>> jobs;
    return jobs;
}

// What a slice is asked to have left before it takes a job: a job goes through its list while
// the slice lasts, so only its first piece has to fit.
constexpr double kIdleJobMs = 8;
#endif
}  // namespace

bool WorkerPool::anyBusy() {
    return g_busy.load() > 0;
}

bool WorkerPool::inBackground() {
    return t_background;
}

#if defined(__EMSCRIPTEN__)
void WorkerPool::lendIdleTime() {
    g_idleTimeLent = true;
}

bool WorkerPool::idleTimeLent() {
    return g_idleTimeLent;
}

bool WorkerPool::laterInIdleTime(const std::function<void()>& job) {
    if (!g_idleTimeLent) {
        return false;
    }
    idleJobs().push_back(job);
    ++g_busy;
    reel_web_idle(kIdleJobMs);
    return true;
}

bool WorkerPool::timeUp() {
    return g_idleTimeLent && reel_web_time_up() != 0;
}
#else
void WorkerPool::lendIdleTime() {}

bool WorkerPool::idleTimeLent() {
    return false;
}

bool WorkerPool::laterInIdleTime(const std::function<void()>&) {
    return false;
}

bool WorkerPool::timeUp() {
    return false;
}
#endif

WorkerPool::WorkerPool(size_t threads, bool background) : m_background(background) {
    threads = std::max<size_t>(1, threads);
#if defined(__EMSCRIPTEN__)
    threads = 0;
#endif
    for (size_t i = 0; i < threads; ++i) {
        m_threads.emplace_back([this] { run(); });
    }
}

void WorkerPool::enqueue(std::function<void()> job) {
    if (m_threads.empty()) {
        if (!(m_background && laterInIdleTime(job))) {
            job();
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++g_busy;
    }
    m_wake.notify_one();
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
    bool applied = false;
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
        --g_busy;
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
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool& WorkerPool::loads() {
    static WorkerPool pool(2);
    return pool;
}

WorkerPool& WorkerPool::decodes() {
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

#if defined(__EMSCRIPTEN__)
// A slice of the page's idle time for the oldest job waiting for one.
extern "C" EMSCRIPTEN_KEEPALIVE void reel_web_idle_job() {
    auto& jobs = reel::idleJobs();
    if (jobs.empty()) {
        return;
    }
    std::function<void()> job = std::move(jobs.front());
    jobs.pop_front();
    job();
    --reel::g_busy;
}
#endif
