// The web page's tick pacing: 24 ticks a second from animation frames at any refresh rate, a
// few ticks at most per frame, no burst after a stall.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/web/tick_pacer.h"

namespace reel {
namespace {

struct Run {
    int ticks = 0;
    int mostInOneFrame = 0;
};

// Animation frames every `frameMs` from `fromMs` for `forMs`.
Run frames(TickPacer& pacer, double fromMs, double frameMs, double forMs) {
    Run run;
    for (double t = fromMs; t < fromMs + forMs; t += frameMs) {
        int due = pacer.ticksDue(t);
        run.ticks += due;
        run.mostInOneFrame = std::max(run.mostInOneFrame, due);
    }
    return run;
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
        // Frame times as browsers give them: rounded to a tenth of a millisecond.
        Run run;
        for (int i = 0; i < static_cast<int>(c.hz * 10); ++i) {
            double t = 1000 + std::round(i * 10000.0 / c.hz) / 10;
            int due = pacer.ticksDue(t);
            run.ticks += due;
            run.mostInOneFrame = std::max(run.mostInOneFrame, due);
        }
        if (c.hz >= kTicksPerSecond) {
            EXPECT_NEAR(run.ticks, 240, 1);
        } else if (c.hz * TickPacer::kMaxTicksPerFrame >= kTicksPerSecond) {
            EXPECT_NEAR(run.ticks, 240, 2);  // slow frames catch up within the cap
        }
        EXPECT_LE(run.mostInOneFrame, c.mostInOneFrame);
    }
}

TEST(WebTickPacer, AStallNeitherBurstsNorLosesThePace) {
    TickPacer pacer;
    EXPECT_EQ(frames(pacer, 0, 1000.0 / 60, 1000).ticks, 24);
    // Five seconds without a frame (a long load): one capped frame, then the pace again.
    EXPECT_EQ(pacer.ticksDue(6000), TickPacer::kMaxTicksPerFrame);
    Run after = frames(pacer, 6000 + 1000.0 / 60, 1000.0 / 60, 1000);
    EXPECT_NEAR(after.ticks, 24, 1);
    EXPECT_EQ(after.mostInOneFrame, 1);
}

TEST(WebTickPacer, RestartedAfterAHiddenPageTicksAtOnceAndThenAtPace) {
    TickPacer pacer;
    frames(pacer, 0, 1000.0 / 60, 500);
    pacer.restart();
    EXPECT_EQ(pacer.ticksDue(60000), 1);
    EXPECT_EQ(pacer.ticksDue(60000 + 20), 0);
    EXPECT_EQ(pacer.ticksDue(60000 + TickPacer::kPeriodMs), 1);
}

}  // namespace
}  // namespace reel
