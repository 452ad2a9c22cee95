#pragma once

// Turns a front end's frames (the page's animation frames, the window's loop) into 24 ticks a
// second at any refresh rate: time accumulates, each frame runs the ticks that have come due,
// never more than a few, and after a stall (a hidden page, a long load) the count starts afresh
// instead of running a burst of ticks to catch up.

#include "runtime/core/player.h"

namespace reel {

class TickPacer {
  public:
    static constexpr int kMaxTicksPerFrame = 3;
    static constexpr double kPeriodMs = 1000.0 / kTicksPerSecond;

    // The ticks to run for an animation frame at `nowMs` (a monotonic clock). The first frame
    // runs one at once.
    int ticksDue(double nowMs) {
        if (!m_started) {
            m_started = true;
            m_next = nowMs;
        }
        int due = 0;
        while (nowMs + kEarlyMs >= m_next && due < kMaxTicksPerFrame) {
            ++due;
            m_next += kPeriodMs;
        }
        if (nowMs - m_next > kStallPeriods * kPeriodMs) {
            m_next = nowMs + kPeriodMs;  // far behind: no burst, the next tick one period on
        }
        return due;
    }

    // When the next tick is due (on the clock ticksDue is given); 0, at once, before the first
    // frame or after a restart. A loop that waits for its ticks waits until then.
    double nextTickMs() const { return m_started ? m_next - kEarlyMs : 0; }

    // After the front end was inactive (a hidden page): the next frame starts counting afresh.
    void restart() { m_started = false; }

  private:
    static constexpr int kStallPeriods = 6;
    // A frame this much early still runs its tick: at a refresh rate of 24 Hz the frames' jitter
    // would otherwise give none, then two.
    static constexpr double kEarlyMs = 2;
    bool m_started = false;
    double m_next = 0;
};

}  // namespace reel
