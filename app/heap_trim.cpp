/*
 * A thread waits with a timeout, trimming the heap at each expiry, until the destructor wakes and
 * joins it.
 */
#include "app/heap_trim.h"

#include <chrono>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kidney {

namespace {

constexpr auto kEvery = std::chrono::seconds(5);

}  // namespace

HeapTrim::HeapTrim() {
#if defined(__GLIBC__)
    m_thread = std::thread([this] { run(); });
#endif
}

HeapTrim::~HeapTrim() {
    {
        // Setting the flag under the lock keeps run() from missing it between its test and its
        // wait.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void HeapTrim::run() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, kEvery, [this] { return m_stop; })) {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

}  // namespace kidney
