// The scene side of the contract on small scene movies: every root timeline's arrow requests and
// stop, the own right button of renografi_sp, and the clips that stop themselves at fixed frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scene_events.h"
#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using namespace scene_events;
using test::MovieBuilder;
using test::ShellPlayer;

// Records the scene events heard on one root timeline, with whether `watched` was playing.
struct Probe {
    std::vector<std::string> heard;
    // Runs parallel to `heard`, with one entry per event, so an index means the same event in
    // both; an entry is false when no clip is watched.
    std::vector<bool> watchedPlaying;
    const reel::Clip* watched = nullptr;

    void on(const reel::Event& e) {
        heard.push_back(e.name);
        watchedPlaying.push_back(watched && watched->isPlaying());
    }
    // Registers this object's own address, so the probe must stay where it is while events can
    // still arrive. Only the seven names listed are recorded.
    void listen(reel::DisplayObject& root) {
        for (const char* name :
             {kRightArrowOn, kRightArrowOff, kLeftArrowOn, kLeftArrowOff, kCloseSceneByRightClick,
              kCloseSceneByFinish, kCloseSceneByClick}) {
            root.addEventListener(name, this, &Probe::on);
        }
    }
};

TEST(SceneRoot, EveryScenesRootRequestsItsArrowsOnFrameTwoAndStops) {
    for (const SceneInfo& scene : sceneCatalogue()) {
        SCOPED_TRACE(std::string(scene.name));
        ShellPlayer sp;
        ASSERT_EQ(sp.player().startMain(
                      reel::readMovieFile(test::smallPackageDir() / sceneAddress(scene.name)).movie,
                      sceneAddress(scene.name)),
                  "");
        reel::Clip& root = *sp.player().mainRoot();
        Probe probe;
        probe.listen(root);
        // Null in scenes without a button of their own; the checks below branch on that and
        // compare it with the catalogue's ending.
        reel::DisplayObject* own = root.childByName("rightBtn");
        if (own) {
            sp.tap(*own);  // before frame 2: not armed yet
        }
        EXPECT_TRUE(probe.heard.empty());

        sp.tick();
        ASSERT_EQ(root.currentFrame(), 2);
        // The vectors are compared in order, so the right arrow's request must come before the
        // left one's, with nothing else heard.
        const std::vector<std::string> arrows{scene.rightShown ? kRightArrowOn : kRightArrowOff,
                                              scene.leftShown ? kLeftArrowOn : kLeftArrowOff};
        EXPECT_EQ(probe.heard, arrows);

        // Twice the ten frames of the small root, so a root that failed to stop would not still be
        // resting here.
        sp.tick(20);
        EXPECT_EQ(root.currentFrame(), scene.rootStopFrame);
        EXPECT_FALSE(root.isPlaying());
        EXPECT_EQ(own != nullptr, scene.ending == SceneEnding::OwnRightButton);
        if (own) {
            ASSERT_TRUE(sp.tap(*own));
            // The second tap shows that the button stays armed: two arrow requests plus one event
            // per tap make four.
            ASSERT_TRUE(sp.tap(*own));
            EXPECT_EQ(probe.heard.size(), 4u);
            EXPECT_EQ(probe.heard.back(), kCloseSceneByRightClick);
        } else {
            EXPECT_EQ(probe.heard, arrows);
        }
    }
}

TEST(FixedStopClips, EachStopsForGoodAtItsFrameAndTheHandOversAskOnce) {
    for (const FixedStopClip& row : fixedStopClips()) {
        SCOPED_TRACE(std::string(row.className));
        ShellPlayer sp;
        MovieBuilder b{std::string(row.scene)};
        // A one-frame root without the SceneRoot class makes no arrow requests, so whatever the
        // probe hears is not the root's doing.
        int root = b.clip("root", 1);
        // Ten frames follow the stop frame and the builder adds no stop action, so only the clip's
        // class can halt it there.
        int clip = b.clip("c", row.frame + 10, std::string(row.className));
        b.place(root, clip, std::string(row.instance), 1, 1);
        ASSERT_EQ(sp.player().startMain(b.build(root)), "");
        reel::Clip& rootClip = *sp.player().mainRoot();
        Probe probe;
        probe.watched = rootClip.child<reel::Clip>(std::string(row.instance));
        ASSERT_NE(probe.watched, nullptr);
        probe.listen(rootClip);

        // The clip begins on frame 1, so for a stop frame of 50 these 48 ticks leave it on 49, the
        // last frame on which it must still be silent.
        sp.tick(row.frame - 2);
        EXPECT_TRUE(probe.heard.empty());
        // Far more than the ten spare frames, so a clip that played on, or asked again, would show
        // up below.
        sp.tick(30);
        EXPECT_EQ(probe.watched->currentFrame(), row.frame);
        EXPECT_FALSE(probe.watched->isPlaying());
        if (!row.handsOver) {
            EXPECT_TRUE(probe.heard.empty());
            continue;
        }
        // Must be an ASSERT: it guarantees one entry before front() is read below.
        ASSERT_EQ(probe.heard, std::vector<std::string>{kCloseSceneByRightClick});
        // The narration clips stop before they ask; the film of p_dialyse1 asks, then stops.
        EXPECT_EQ(probe.watchedPlaying.front(), row.instance == "film");
        EXPECT_EQ(sp.tracedCount("RIGHT"), row.className == "lyd_79" ? 1u : 0u);
    }
}

}  // namespace
}  // namespace kidney
