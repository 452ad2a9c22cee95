#include "app/heap_trim.h"

#include <chrono>

#include "runtime/render/frame_buffer.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kidney {

namespace {

constexpr auto kEvery = std::chrono::seconds(5);
// The pages of large rasters that went are kept for the next rasters (see FrameBuffer) this long:
// a scene's load takes them within a second of the scene before going; the first load, within
// the title and the menu. Beyond that they are only memory held for a load that may not come.
constexpr auto kPixelsKept = std::chrono::seconds(20);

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
        reel::FrameBuffer::giveBackKeptPixels(kPixelsKept);
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

}  // namespace kidney
