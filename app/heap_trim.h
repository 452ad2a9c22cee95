#pragma once

// Gives the C allocator's free pages back to the system every few seconds, on a thread of its
// own. What a scene frees when the next one replaces it (documents, sounds, the load's work)
// lies scattered through the heaps of the threads that made it; the allocator itself gives back
// only what is free at a heap's top, so without this those pages stay with the process. The
// pages of large rasters kept for the next ones go too once none took them for a while.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace kidney {

class HeapTrim {
  public:
    HeapTrim();
    ~HeapTrim();
    HeapTrim(const HeapTrim&) = delete;
    HeapTrim& operator=(const HeapTrim&) = delete;

  private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace kidney
