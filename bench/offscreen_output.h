#pragma once

// The window's GPU compositor drawing into an offscreen target: SDL's offscreen video driver
// with its accelerated renderer (on a machine without a GPU, Mesa's software GL), composited
// and presented as the window does, each frame waited for, so that what the driver spends on
// it is counted with it: on the loop's thread (uploads, the draw calls, the copy of the frame)
// and on the driver's own threads (the rasterising).

#include <SDL.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "platform/sdl/sdl_compositor.h"

namespace bench {

class OffscreenOutput {
  public:
    OffscreenOutput() = default;
    ~OffscreenOutput();
    OffscreenOutput(const OffscreenOutput&) = delete;
    OffscreenOutput& operator=(const OffscreenOutput&) = delete;

    // Empty on success, else why there is no accelerated offscreen renderer here. The app's
    // worker threads are started first, so that every thread started after them is the
    // driver's.
    std::string open(int width, int height);

    struct Cost {
        bool shown = false;          // something had changed: the frame was drawn and presented
        double loopMs = 0;           // on the calling thread, in the compositor and the driver
        double driverThreadsMs = 0;  // on the driver's threads
        double changedShare = 0;     // of the output's pixels, drawn again
    };
    // Composites `plan` (with `whole`, the whole frame, as if every frame were exposed) and
    // presents it when it changed.
    Cost draw(const reel::FramePlan& plan, bool whole);
    // As the window does while it waits for the next tick (at `nextTick`): uploads what loads
    // offered for the frames to come (see reel::SdlCompositor::uploadOffered), each waited for.
    // `shown` is set when something was uploaded.
    Cost uploadOffered(reel::PictureCache& cache, std::chrono::steady_clock::time_point nextTick);

  private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<reel::SdlCompositor> m_compositor;
    std::set<pid_t> m_ours;
    int m_width = 0, m_height = 0;
    bool m_video = false;
};

}  // namespace bench
