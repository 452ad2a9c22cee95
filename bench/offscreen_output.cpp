/*
 * Measures the processor time of compositing and uploading by reading two clocks around the work,
 * one for the calling thread and one for the threads outside a recorded set. A successful `open`
 * must come first, since it records that set and builds the compositor that `draw` and
 * `uploadOffered` use unchecked. Both end real work with a one-pixel read-back, so the driver's
 * share falls inside the measured interval.
 */
#include "bench/offscreen_output.h"

#include <cstdlib>

#include "bench/thread_cpu.h"
#include "runtime/load/worker_pool.h"

namespace bench {

OffscreenOutput::~OffscreenOutput() {
    // The compositor was built on the renderer, so it goes first; left to the member's own
    // destruction, it would outlive the renderer.
    m_compositor.reset();
    if (m_renderer) {
        SDL_DestroyRenderer(m_renderer);
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
    }
    if (m_video) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

std::string OffscreenOutput::open(int width, int height) {
    for (reel::WorkerPool* pool :
         {&reel::WorkerPool::loads(), &reel::WorkerPool::decodes(), &reel::WorkerPool::pictures(),
          &reel::WorkerPool::soundHeads()}) {
        pool->threadCount();
    }
    // Taken before SDL starts: a thread missing from this set is charged to the driver.
    m_ours = threadIds();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("no offscreen video: ") + SDL_GetError();
    }
    // Set only after success, so a failed `open` leaves the destructor just what was really
    // acquired.
    m_video = true;
    m_window = SDL_CreateWindow("walk", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    m_renderer = m_window ? SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!m_renderer) {
        return std::string("no accelerated renderer: ") + SDL_GetError();
    }
    m_compositor = std::make_unique<reel::SdlCompositor>(m_renderer);
    m_width = width;
    m_height = height;
    return {};
}

OffscreenOutput::Cost OffscreenOutput::draw(const reel::FramePlan& plan, bool whole) {
    Cost cost;
    // The own clock is read last here and first at the end, which keeps the cost of reading the
    // other threads' clocks out of `loopMs`.
    const double others0 = cpuOfOthersMs(m_ours), own0 = ownCpuMs();
    if (whole) {
        m_compositor->redrawAll();
    }
    if (!m_compositor->draw(plan, m_width, m_height)) {
        return cost;
    }
    if (!m_compositor->drawn().empty()) {
        cost.shown = true;
        SDL_RenderPresent(m_renderer);
        // One pixel read back waits until the driver has drawn the frame.
        uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        double changed = 0;
        for (const reel::PixelBox& r : m_compositor->drawn()) {
            // Overlapping boxes would count twice. One 1024x768 box in a 2048x1536 output gives a
            // share of 0.25.
            changed += static_cast<double>(r.width) * r.height;
        }
        cost.changedShare = changed / (static_cast<double>(m_width) * m_height);
    }
    cost.loopMs = ownCpuMs() - own0;
    cost.driverThreadsMs = cpuOfOthersMs(m_ours) - others0;
    return cost;
}

OffscreenOutput::Cost OffscreenOutput::uploadOffered(
    reel::PictureCache& cache, std::chrono::steady_clock::time_point nextTick) {
    Cost cost;
    const double others0 = cpuOfOthersMs(m_ours), own0 = ownCpuMs();
    const auto margin =
        std::chrono::duration<double, std::milli>(reel::SdlCompositor::kUploadMarginMs);
    const size_t uploaded = m_compositor->uploadOffered(
        cache, [&] { return std::chrono::steady_clock::now() + margin < nextTick; });
    if (uploaded > 0) {
        cost.shown = true;
        uint32_t pixel = 0;  // waits until the driver has taken the textures
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(m_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }
    // Also filled in when nothing was uploaded, with `shown` left false.
    cost.loopMs = ownCpuMs() - own0;
    cost.driverThreadsMs = cpuOfOthersMs(m_ours) - others0;
    return cost;
}

}  // namespace bench
