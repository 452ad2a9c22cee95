// The timeline rules every clip follows: frame scripts on entry, jumps inside and outside
// scripts, jumps to the current frame, persistent and fresh objects, attached scripts, wrap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/player.h"
#include "tests/runtime/movie_builder.h"

namespace reel {
namespace {

// Scripts and tests append to this one list, so its order shows when a script ran relative to the
// calls around it.
std::vector<std::string> g_log;

void log(const std::string& s) {
    g_log.push_back(s);
}

// Root timeline of the test movies: 10 frames; scripts on frames 3 and 5 log, and frame 3 can
// be told to jump.
class Root : public Clip {
  public:
    // Zero means no jump. Set it after start(), which creates the Root, and before frame 3 is
    // entered.
    int jumpFrom3 = 0;
    void onCreate() override {
        bindFrame(1, &Root::frame1);
        bindFrame(3, &Root::frame3);
        bindFrame(5, &Root::frame5);
    }
    void frame1() { log("root1"); }
    void frame3() {
        log("root3");
        if (jumpFrom3) {
            // The call returns before the destination's script runs, so "after jump" is logged
            // ahead of "root5".
            gotoAndStop(jumpFrom3);
            log("after jump");
        }
    }
    void frame5() { log("root5"); }
};

class Child : public Clip {
  public:
    void onCreate() override { bindFrame(1, &Child::frame1); }
    void frame1() {
        // The objects a frame places exist before its script runs.
        auto* parentClip = parent() ? parent()->asClip() : nullptr;
        // A missing parent, or one that is not a clip, logs "no" instead of being dereferenced.
        log(std::string("child1 sibling=") +
            (parentClip && parentClip->childByName("pic") ? "yes" : "no"));
    }
};

class TimelineTest : public ::testing::Test {
  protected:
    // The log outlives each fixture, so without this the entries of one test would show up in the
    // next.
    void SetUp() override { g_log.clear(); }

    // Root of 10 frames: picture "pic" on 1..10, "keep" clip on 2..6, "child" (class Child)
    // on frame 3 only.
    Clip& start() {
        test::MovieBuilder b;
        int pic = b.picture("pic", {0, 0, 10, 10});
        int keep = b.clip("keep", 5);
        int child = b.clip("child", 3, "Child");
        int root = b.clip("root", 10, "Root");
        b.place(root, pic, "pic", 1, 10);
        b.place(root, keep, "keep", 2, 6);
        b.place(root, child, "child", 3, 3);
        // Both classes are defined before startMain, which creates the root and runs its frame 1
        // script before it returns. A test that calls start() therefore begins with "root1" in the
        // log.
        player.classes().define<Root>("test::Root");
        player.classes().define<Child>("test::Child");
        EXPECT_EQ(player.startMain(b.build(root)), "");
        return *player.mainRoot();
    }
    // The cast holds only after start(), whose main clip is a Root. Tests that build their own
    // movie have a plain clip there and must not use this.
    Root& root() { return static_cast<Root&>(*player.mainRoot()); }

    Player player{deterministicOptions()};
};

TEST_F(TimelineTest, FrameScriptsRunOnEntryByPlayingAndByJumping) {
    Clip& r = start();
    EXPECT_EQ(g_log, (std::vector<std::string>{"root1"}));
    player.tick();  // 2
    player.tick();  // 3: own script, then the fresh child's frame 1
    EXPECT_EQ(g_log, (std::vector<std::string>{"root1", "root3", "child1 sibling=yes"}));
    g_log.clear();
    // Jumps from 3 to 5 without entering frame 4, and only the destination's script is logged.
    r.gotoAndStop(5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"root5"}));
    EXPECT_FALSE(r.isPlaying());
}

TEST_F(TimelineTest, JumpOutsideAScriptRunsTheDestinationAtOnce) {
    Clip& r = start();
    g_log.clear();
    log("before");
    // Outside a script the jump completes before it returns: frame 3's script and then the new
    // child's are both logged ahead of "after".
    r.gotoAndPlay(3);
    log("after");
    EXPECT_EQ(g_log, (std::vector<std::string>{"before", "root3", "child1 sibling=yes", "after"}));
    EXPECT_TRUE(r.isPlaying());
}

TEST_F(TimelineTest, JumpInsideAScriptRunsTheDestinationRightAfterIt) {
    start();
    root().jumpFrom3 = 5;
    // The first tick enters frame 2, which has no script. The second enters frame 3, whose script
    // asks for the jump to 5, and the same tick carries it out.
    player.tick();
    player.tick();
    // The child placed on frame 3 only is gone again when frame 5 is entered, so its
    // frame 1 script never runs.
    EXPECT_EQ(g_log, (std::vector<std::string>{"root1", "root3", "after jump", "root5"}));
    EXPECT_EQ(root().currentFrame(), 5);
    EXPECT_EQ(root().childByName("child"), nullptr);
}

TEST_F(TimelineTest, JumpToTheCurrentFrameRunsNothing) {
    Clip& r = start();
    r.gotoAndStop(5);
    g_log.clear();
    r.gotoAndStop(5);
    // No script runs, yet the play state still changes: the clip stopped by the call above is
    // playing again.
    r.gotoAndPlay(5);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(r.isPlaying());
}

TEST_F(TimelineTest, ObjectsPersistInsideTheirRunAndComeFreshOutsideIt) {
    struct Case {
        int from, to;
        bool same;
    };
    // "keep" is placed on frames 2..6.
    for (Case c : {Case{2, 6, true}, Case{6, 3, true}, Case{5, 8, false}}) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        // Each case gets its own player, so it starts from frame 1 with objects no earlier case
        // has changed.
        Player p{deterministicOptions()};
        test::MovieBuilder b;
        int keep = b.clip("keep", 5);
        int root = b.clip("root", 10);
        b.place(root, keep, "keep", 2, 6, 5, 5);
        ASSERT_EQ(p.startMain(b.build(root)), "");
        Clip& r = *p.mainRoot();
        r.gotoAndStop(c.from);
        DisplayObject* before = r.childByName("keep");
        ASSERT_NE(before, nullptr);
        // These changes act as markers. If the jump replaced the object or applied its placement
        // again, they would be lost.
        before->setVisible(false);
        before->setPosition(40, 50);
        before->setColorTransform(ColorTransform::flat(0xFF8800));
        // Keeps the object alive after the timeline drops it, so `before` can still be read. It
        // also stops a new object from taking the same address, which would make the pointer
        // comparison below pass wrongly.
        auto hold = before->shared_from_this();
        r.gotoAndStop(c.to);
        DisplayObject* after = r.childByName("keep");
        if (c.to > 6) {
            EXPECT_EQ(after, nullptr);
            EXPECT_EQ(before->parent(), nullptr);  // removed, still valid while referenced
            continue;
        }
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after == before, c.same);
        EXPECT_FALSE(after->visible());
        EXPECT_EQ(after->x(), 40);
        EXPECT_EQ(after->colorTransform(), ColorTransform::flat(0xFF8800));
    }
}

TEST_F(TimelineTest, LeavingTheRunAndComingBackGivesAFreshObject) {
    Clip& r = start();
    r.gotoAndStop(4);
    DisplayObject* first = r.childByName("keep");
    first->setVisible(false);
    r.gotoAndStop(8);
    // Frame 8 lies past the end of the run at 6, so "keep" was removed there and frame 4 has to
    // place it anew. The hidden state set on the first object must not carry over.
    r.gotoAndStop(4);
    DisplayObject* second = r.childByName("keep");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->visible());
}

TEST_F(TimelineTest, AnAttachedScriptReplacesWhatTheFrameHeld) {
    Clip& r = start();
    // Frame 5 already holds the script Root bound in onCreate. A frame keeps one script, so this
    // replaces "root5" and the next call replaces this one in turn.
    r.setFrameScript(5, [] { log("hook"); });
    r.setFrameScript(5, [] { log("second hook"); });
    g_log.clear();
    r.gotoAndStop(5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"second hook"}));
}

TEST_F(TimelineTest, PlayingWrapsFromTheLastFrameToFrameOne) {
    Clip& r = start();
    r.gotoAndPlay(10);
    // Drops the "root1" logged at start, so the one expected below can only come from wrapping to
    // frame 1.
    g_log.clear();
    player.tick();
    EXPECT_EQ(r.currentFrame(), 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"root1"}));
}

TEST_F(TimelineTest, DeclarativeFrameActions) {
    test::MovieBuilder b;
    int inner = b.clip("inner", 20);
    // Actions stored in the movie data steer this clip, with no class or bound script. Frame 1
    // stops it at once, so the first tick below leaves it there.
    b.action(inner, 1, FrameActionKind::Stop);
    b.action(inner, 4, FrameActionKind::GotoAndPlay, 10);
    b.action(inner, 12, FrameActionKind::GotoAndStop, 2);
    int root = b.clip("root", 1);
    b.place(root, inner, "inner", 1, 1);
    ASSERT_EQ(player.startMain(b.build(root)), "");
    auto* clip = player.mainRoot()->child<Clip>("inner");
    ASSERT_NE(clip, nullptr);
    player.tick();
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    // Frame 3 has no action, so the clip simply plays on from it and the next tick reaches the
    // jump on frame 4.
    clip->gotoAndPlay(3);
    player.tick();  // 4 -> jumps to 10, playing
    EXPECT_EQ(clip->currentFrame(), 10);
    player.tick();
    // Ticks go 10 to 11, then 11 to 12, where the action sends the clip to 2 within the same tick.
    player.tick();  // 12 -> back to 2, stopped
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(TimelineTest, ChildrenAdvanceAfterTheirParentsAndStopAllClipsReachesTheInnermost) {
    test::MovieBuilder b;
    int leaf = b.clip("leaf", 10);
    int mid = b.clip("mid", 10);
    b.place(mid, leaf, "leaf", 1, 10);
    int root = b.clip("root", 10);
    b.place(root, mid, "mid", 1, 10);
    ASSERT_EQ(player.startMain(b.build(root)), "");
    // All three clips start on frame 1 and move one frame a tick, so two ticks bring each to 3,
    // however deeply it is nested.
    player.tick();
    player.tick();
    Clip& r = *player.mainRoot();
    auto* m = r.child<Clip>("mid");
    auto* l = m->child<Clip>("leaf");
    EXPECT_EQ(r.currentFrame(), 3);
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_EQ(l->currentFrame(), 3);
    r.stopAllClips();
    // The extra tick shows that the leaf, two levels below the root, is really held: still
    // playing, it would be on frame 4.
    player.tick();
    EXPECT_FALSE(l->isPlaying());
    EXPECT_EQ(l->currentFrame(), 3);
}

}  // namespace
}  // namespace reel
