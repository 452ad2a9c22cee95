// Start-up, lifecycle and the title screen's start button, on the small shell movie.

#include <gtest/gtest.h>

#include "runtime/render/renderer.h"
#include "runtime/render/stage_mapping.h"
#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using test::ShellPlayer;

TEST(ShellStartUp, LifecycleHandlersOnlyOnArmSettingsEverywhere) {
    struct Row {
        const char* architecture;
        bool lifecycle;
    };
    // The match is exact: lower case, a trailing space or another architecture name leaves the
    // handlers out.
    for (const Row& row : {Row{"ARM", true}, Row{"x86_64", false}, Row{"arm64", false},
                           Row{"arm", false}, Row{"ARM ", false}}) {
        SCOPED_TRACE(row.architecture);
        ShellPlayer sp(row.architecture);
        sp.start();
        EXPECT_TRUE(sp.app().keepAwake());
        EXPECT_TRUE(sp.app().fullScreen());
        EXPECT_EQ(sp.app().lifecycleHandlerCount(), row.lifecycle ? 3u : 0u);
        // The launch waits on the title screen.
        sp.tick(100);
        EXPECT_EQ(sp.shell().currentFrame(), Shell::kTitleFrame);
        EXPECT_FALSE(sp.shell().isPlaying());

        // Start-up has already asked to stay awake, so the count is taken here and only the
        // increase from activation is checked.
        const int awakeCalls = sp.app().keepAwakeCalls();
        sp.app().notifyActivate();
        EXPECT_EQ(sp.app().keepAwakeCalls(), awakeCalls + (row.lifecycle ? 1 : 0));
        // An ordinary key must not quit on any architecture; only the back key does, and only
        // where the handlers exist.
        sp.app().notifyKey('a');
        EXPECT_EQ(sp.quits(), 0);
        sp.app().notifyKey(reel::AppRuntime::kBackKeyCode);
        EXPECT_EQ(sp.quits(), row.lifecycle ? 1 : 0);

        // A fresh player starts with no quits counted, so the back key's quit above cannot be
        // mistaken for this one. Deactivating quits from inside a scene too, and leaves the shell
        // on its player frame.
        ShellPlayer inScene(row.architecture);
        inScene.toMenu();
        inScene.openTopic(2);
        inScene.app().notifyDeactivate();
        EXPECT_EQ(inScene.quits(), row.lifecycle ? 1 : 0);
        EXPECT_EQ(inScene.shell().currentFrame(), Shell::kPlayerFrame);
    }
}

// A window rasterises the title's pictures while its display opens: its first frame, after the
// first tick, then has none left to rasterise (the start button already pulsing included).
TEST(ShellStartUp, TheTitlesFirstFrameDrawsOnlyPicturesMadeBeforeIt) {
    if (!test::haveRealPackage()) {
        GTEST_SKIP() << "no package at " << test::realPackageDir();
    }
    // The second size doubles the first in both directions, so the fitted scale doubles too and
    // the advance rasterising is tried at two scales.
    for (const auto& [width, height] : {std::pair{1024, 768}, std::pair{2048, 1536}}) {
        SCOPED_TRACE(width);
        ShellPlayer sp("x86_64", test::realPackageDir());
        sp.start(true);
        reel::PictureCache cache;
        const reel::Player& player = sp.player();
        // Uses the cache that the renderer gets below, and the scale of the same window size; with
        // another scale, the pictures made here need not serve the plan.
        reel::rasterisePictures(
            Shell::titlePictures(sp.shell().movie()), cache,
            reel::StageMapping::fit(player.stageWidth(), player.stageHeight(), width, height)
                .scale);
        // Taken before the tick and the plan, so a picture first needed by either raises the count
        // and fails the last check.
        const uint64_t made = cache.stats().rasterised;
        sp.tick();
        reel::Renderer renderer(cache);
        const reel::FramePlan plan = renderer.plan(sp.player(), width, height);
        // Keeps the next check from passing emptily, since a plan with no items would rasterise
        // nothing.
        EXPECT_GE(plan.items.size(), 5u);
        EXPECT_EQ(cache.stats().rasterised, made);
    }
}

TEST(ShellStartUp, TheLoadingCheckNeverCarriesTheShellOn) {
    ShellPlayer sp;
    sp.start();
    // The small shell has only four frames, so 30 ticks would carry it off the title if anything
    // set it playing.
    sp.tick(30);
    ASSERT_TRUE(sp.tap("start_btn"));
    sp.tick(30);
    EXPECT_EQ(sp.shell().currentFrame(), Shell::kMenuFrame);
    ASSERT_TRUE(sp.tap("info_btn"));
    EXPECT_TRUE(sp.traced("BACK"));
    sp.tick(30);
    EXPECT_EQ(sp.shell().currentFrame(), Shell::kTitleFrame);
    // Goes round a second time, because returning to the title enters its frame again and must not
    // leave the shell playing.
    ASSERT_TRUE(sp.tap("start_btn"));
    sp.tick(30);
    EXPECT_EQ(sp.shell().currentFrame(), Shell::kMenuFrame);
    EXPECT_FALSE(sp.shell().isPlaying());
}

TEST(ShellTitle, StartStopsAllSoundsLeavesTheIntroOn190AndStartsTheMenu) {
    ShellPlayer sp;
    sp.start();
    sp.tick(5);
    ASSERT_EQ(sp.sounding(), std::vector<std::string>{"Intro_lyd"});
    ASSERT_TRUE(sp.tap("m_om_btn"));  // an open overlay changes nothing here
    // Holds a shared pointer because the clip leaves the display list with the title frame;
    // afterwards object() could no longer find it by name.
    auto intro = std::static_pointer_cast<reel::Clip>(sp.object("intro_lyd").shared_from_this());
    ASSERT_TRUE(sp.tap("start_btn"));
    // The intro is 200 frames long with its own stop on the last, and has played only about five
    // ticks, so resting on 190 must come from the start button.
    EXPECT_EQ(intro->currentFrame(), 190);
    EXPECT_FALSE(intro->isPlaying());
    EXPECT_EQ(intro->parent(), nullptr);  // placed on the title frame only
    EXPECT_EQ(sp.shell().currentFrame(), Shell::kMenuFrame);
    // The menu clip stops on frame 1 and its sound sits on frame 2, so hearing it shows that the
    // clip was set going. The exact list also shows that the intro's sound has ended.
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"Menu_lyd"});
    EXPECT_TRUE(sp.shell().intro_lyd_active);
}

}  // namespace
}  // namespace kidney
