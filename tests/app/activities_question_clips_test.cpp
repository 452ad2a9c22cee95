// The question clips page: one question clip at a time, each resting on frame 5 when done.

#include <gtest/gtest.h>

#include "tests/app/activities_support.h"

namespace kidney::activity_test {
namespace {

// Drives a small built movie of four question clips and a print clip through real taps and ticks,
// then checks frames, play state and sounding sounds. Each `Questions` starts its own player, so
// no state passes between tests. Taps go through hit testing on the `_knap` buttons, and frames
// move only when the player is ticked. A sound started from outside the page shows whether a stop
// reaches all sounds or just the clip's own.
struct Questions {
    Questions() { EXPECT_EQ(app.start(questionClipsMovie()), ""); }

    reel::Clip& film() { return need(app.root().child<reel::Clip>("film"), "film"); }
    reel::Clip& clip(int n) {
        return need(film().child<reel::Clip>("sp" + std::to_string(n)), "sp");
    }
    bool glowShows(int n) { return need(clip(n).childByName("glow"), "glow").visible(); }
    void tap(int n) {
        app.tapOn(need(film().childByName("sp" + std::to_string(n) + "_knap"), "knap"));
    }
    // Each clip's frame with p (playing) or s (stopped).
    std::string clips() {
        std::string out;
        for (int n = 1; n <= 4; ++n) {
            // The parentheses around the conditional are needed because `+` binds tighter than
            // `?:`. A result reads like "11p,1s,1s,1s".
            out += (n > 1 ? "," : "") + std::to_string(clip(n).currentFrame()) +
                   (clip(n).isPlaying() ? "p" : "s");
        }
        return out;
    }

    ActivityPlayer app;
};

TEST(QuestionClips, ATapResetsEveryClipSilencesAndPlaysItsOwn) {
    Questions s;
    // The built movie gives these clips no Stop action, so resting on frame 1 has to come from
    // their registered classes.
    s.app.tick(3);
    EXPECT_EQ(s.clips(), "1s,1s,1s,1s");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(s.glowShows(n));
    }

    s.tap(1);
    s.app.tick(10);
    // Frame 1 at the tap plus 10 ticks is 11, past frame 6 where the clip's own sound starts.
    EXPECT_EQ(s.clips(), "11p,1s,1s,1s");
    EXPECT_EQ(s.app.sounding(), std::vector<std::string>{"sp1_lyd"});
    s.app.playLibrarySound("baggrund");

    s.tap(2);  // while sp1 plays
    EXPECT_EQ(s.clips(), "1s,1p,1s,1s");
    EXPECT_TRUE(s.app.sounding().empty());
    EXPECT_FALSE(s.glowShows(1));
    EXPECT_FALSE(s.glowShows(2));
    EXPECT_TRUE(s.glowShows(3));  // never tapped: still glowing
    EXPECT_TRUE(s.glowShows(4));
    s.app.tick(7);
    EXPECT_EQ(s.clips(), "1s,8p,1s,1s");

    s.tap(2);  // the playing one again: from frame 1
    EXPECT_EQ(s.clips(), "1s,1p,1s,1s");
    s.app.tick();
    EXPECT_EQ(s.clips(), "1s,2p,1s,1s");
}

TEST(QuestionClips, EachPlaysToItsEndFrameAndRestsOnFrame5StoppingEverySoundOnTheWay) {
    for (int n = 1; n <= 4; ++n) {
        const int end = kQuestionClipClasses[n - 1].endFrame;
        SCOPED_TRACE("sp" + std::to_string(n) + ", end frame " + std::to_string(end));
        Questions s;
        s.tap(n);
        s.app.tick(3);
        s.app.playLibrarySound("baggrund");
        s.app.tick();  // frame 5: every sound stops
        // A failed ASSERT leaves the whole test, so the clips after this one are then not tried.
        ASSERT_EQ(s.clip(n).currentFrame(), 5);
        EXPECT_TRUE(s.clip(n).isPlaying());
        EXPECT_TRUE(s.app.sounding().empty());
        s.app.tick();
        EXPECT_EQ(s.app.sounding(), std::vector<std::string>{"sp" + std::to_string(n) + "_lyd"});
        s.app.playLibrarySound("baggrund");
        // The clip stands on frame 6 here, and 6 + (end - 7) = end - 1, one tick short of the end
        // frame.
        s.app.tick(end - 7);
        ASSERT_EQ(s.clip(n).currentFrame(), end - 1);
        EXPECT_EQ(s.app.sounding().size(), 2u);
        s.app.tick();  // the end frame: back to frame 5, every sound stopped again
        EXPECT_EQ(s.clip(n).currentFrame(), 5);
        EXPECT_FALSE(s.clip(n).isPlaying());
        EXPECT_TRUE(s.app.sounding().empty());
        s.app.tick(30);
        EXPECT_EQ(s.clip(n).currentFrame(), 5);
        // `n % 4 + 1` gives 2, 3, 4, 1, so the button tapped is never the clip's own.
        s.tap(n % 4 + 1);  // any question button sends it back to frame 1
        EXPECT_EQ(s.clip(n).currentFrame(), 1);
        EXPECT_FALSE(s.clip(n).isPlaying());
    }
}

TEST(QuestionClips, ThePrintClipHoldsStillAndComesBackToFrame1Silencing) {
    Questions s;
    reel::Clip& print = need(s.app.root().child<reel::Clip>("print"), "print");
    EXPECT_EQ(print.currentFrame(), 1);
    EXPECT_FALSE(print.isPlaying());
    s.app.tick(5);
    EXPECT_EQ(print.currentFrame(), 1);

    print.play();
    s.app.playLibrarySound("baggrund");
    // From frame 1, 33 ticks lead to 34. The next one reaches 35 and sends the clip back, well
    // before its 40 frames run out, so this is no ordinary wrap.
    s.app.tick(33);
    ASSERT_EQ(print.currentFrame(), 34);
    EXPECT_EQ(s.app.sounding(), std::vector<std::string>{"baggrund"});
    s.app.tick();
    EXPECT_EQ(print.currentFrame(), 1);
    EXPECT_FALSE(print.isPlaying());
    EXPECT_TRUE(s.app.sounding().empty());
}

}  // namespace
}  // namespace kidney::activity_test
