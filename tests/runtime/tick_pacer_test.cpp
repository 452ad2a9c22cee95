// The web page's tick pacing: 24 ticks a second from animation frames at any refresh rate, a
// few ticks at most per frame, no burst after a stall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/tick_pacer.h"

namespace reel {
namespace {

struct Paced {
    int ticks = 0;
    int mostInOneFrame = 0;
};

// Animation frames at `hz` from `fromMs` for `seconds`, their times rounded to a tenth of a
// millisecond as browsers give them.
Paced frames(TickPacer& pacer, double fromMs, double hz, double seconds) {
    Paced paced;
    for (int i = 0; i < static_cast<int>(hz * seconds); ++i) {
        int due = pacer.ticksDue(fromMs + std::round(i * 10000.0 / hz) / 10);
        paced.ticks += due;
        paced.mostInOneFrame = std::max(paced.mostInOneFrame, due);
    }
    return paced;
}

TEST(WebTickPacer, TwentyFourTicksASecondAtAnyRefreshRate) {
    struct Case {
        double hz;
        int mostInOneFrame;
    };
    for (Case c : {Case{24, 1}, Case{30, 1}, Case{50, 1}, Case{60, 1}, Case{90, 1}, Case{120, 1},
                   Case{144, 1}, Case{240, 1}, Case{20, 2}, Case{10, 3}}) {
        SCOPED_TRACE(c.hz);
        TickPacer pacer;
        Paced paced = frames(pacer, 1000, c.hz, 10);
        // Slower frames than ticks catch up within the cap.
        EXPECT_NEAR(paced.ticks, 240, c.hz >= kTicksPerSecond ? 1 : 3);
        EXPECT_LE(paced.mostInOneFrame, c.mostInOneFrame);
    }
}

TEST(WebTickPacer, AStallNeitherBurstsNorLosesThePace) {
    TickPacer pacer;
    EXPECT_EQ(frames(pacer, 0, 60, 1).ticks, 24);
    // Five seconds without a frame (a long load): one capped frame, then the pace again.
    EXPECT_EQ(pacer.ticksDue(6000), TickPacer::kMaxTicksPerFrame);
    Paced after = frames(pacer, 6000 + 1000.0 / 60, 60, 1);
    EXPECT_NEAR(after.ticks, 24, 1);
    EXPECT_EQ(after.mostInOneFrame, 1);
}

TEST(WebTickPacer, RestartedAfterAHiddenPageTicksAtOnceAndThenAtPace) {
    TickPacer pacer;
    frames(pacer, 0, 60, 0.5);
    pacer.restart();
    EXPECT_EQ(pacer.ticksDue(60000), 1);
    EXPECT_EQ(pacer.ticksDue(60000 + 20), 0);
    EXPECT_EQ(pacer.ticksDue(60000 + TickPacer::kPeriodMs), 1);
}

}  // namespace
}  // namespace reel
