// The scene being left on the built package, with loads of 30 ticks: while the step's load is
// under way its hotspots take no taps (no clip plays, no sound starts) and the shell's controls
// still do; when the load fails, the frozen scene on view takes taps again and the child steps
// on past the missing scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "hotspot/hotspot_clip.h"
#include "tests/robust/robust_support.h"

namespace kidney::robust {
namespace {

// How many ticks a load takes here. The tests run one tick more to be past its end.
constexpr int kLoadTicks = 30;

// Each test calls open, then toHdialyse3, and only then the helpers that use film.
class SceneBeingLeft : public ::testing::Test {
  protected:
    // A failed ASSERT leaves only this method, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The same goes for toHdialyse3.
    void open(const std::filesystem::path& package) {
        reel::HeadlessOptions o;
        o.packageDir = package;
        o.loadTicks = kLoadTicks;
        o.loadThreads = true;
        app = std::make_unique<HeadlessApp>(o);
        ASSERT_EQ(app->start(), "");
        app->tick();
        ASSERT_TRUE(app->tapShellObject("start_btn"));
        ASSERT_TRUE(app->tapShellObject("btn2"));
        ASSERT_TRUE(app->tapShellObject("btn2"));
        app->tick(kLoadTicks + 1);
    }
    // From hdialyse1 by the right arrow to hdialyse3, live on its set-up frame.
    void toHdialyse3() {
        for (int step = 0; step < 2; ++step) {
            app->tick(5);
            ASSERT_TRUE(app->tapShellObject("rightBtn"));
            app->tick(kLoadTicks + 1);
        }
        const Shell* shell = app->shell();
        ASSERT_TRUE(shell && shell->myUnderSceneArrayNum == 2);
        film = nullptr;
        // The scene is looked up again after every tick, since the one on view may change. The
        // bound of 2000 ticks turns a film that never gets ready into a failure instead of a hang.
        for (int i = 0; i < 2000 && !(film && film->mcInstantiated); ++i) {
            app->tick();
            reel::Clip* scene = sceneOnView();
            film = scene ? scene->child<HotspotMainClip>("film") : nullptr;
        }
        ASSERT_TRUE(film && film->mcInstantiated);
        ASSERT_EQ(nameOnView(), "hdialyse3");
        // Throws away the notes so far, so that traced() later finds only lines from the step
        // under test.
        app->takeNotes();
    }
    // The last container with children wins, and in it the last child. Null when all the
    // containers are empty.
    reel::Clip* sceneOnView() {
        reel::Clip* found = nullptr;
        for (const char* name : monkey::kSceneContainers) {
            if (reel::Container* box = app->shellBox(name); box && box->numChildren() > 0) {
                found = box->children().back()->asClip();
            }
        }
        return found;
    }
    std::string nameOnView() {
        reel::Clip* scene = sceneOnView();
        return scene ? monkey::sceneName(*scene) : "";
    }
    // Needs film to be set. It is also false when the button is missing, so the test of the failed
    // load, which expects true, shows that the name is right.
    bool hotspotTakesTap() {
        reel::DisplayObject* button = film->childByName("h_dialyse_knap");
        return button && app->tap(*button);
    }
    // Takes the notes as it looks, so lines that do not match are not there for a later call.
    bool traced(const std::string& prefix) {
        for (const AppNote& n : app->takeNotes()) {
            if (n.kind == AppNote::Trace && n.text.starts_with(prefix)) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<HeadlessApp> app;
    // Not owned: it points into the scene that toHdialyse3 found and is of use only as long as
    // that scene stays.
    HotspotMainClip* film = nullptr;
};

TEST_F(SceneBeingLeft, TakesNoTapsWhileTheStepLoads) {
    ROBUST_NEED_PACKAGE();
    ASSERT_NO_FATAL_FAILURE(open(packageDir()));
    ASSERT_NO_FATAL_FAILURE(toHdialyse3());
    const reel::Clip* clip = film->child<reel::Clip>("h_dialyse");
    ASSERT_TRUE(clip);

    ASSERT_TRUE(app->tapShellObject("rightBtn"));
    // Checks at 0, 7, 14, 21 and 28 ticks, all inside the load of 30.
    for (int tick = 0; tick < kLoadTicks - 1; tick += 7) {
        SCOPED_TRACE(tick);
        EXPECT_FALSE(hotspotTakesTap());
        EXPECT_FALSE(clip->isPlaying());
        EXPECT_TRUE(app->player().sounding().empty());
        for (const char* control : {"lukke", "leftBtn"}) {
            reel::DisplayObject* o = app->shellObject(control);
            // Asks only for a point where a tap would reach the control. A real tap could start
            // another step and disturb this one.
            EXPECT_TRUE(o && app->tapPoint(*o)) << control;
        }
        app->tick(7);
    }
    app->tick(kLoadTicks);
    EXPECT_EQ(nameOnView(), "hdialyse4");
}

TEST_F(SceneBeingLeft, TakesTapsAgainWhenTheLoadFails) {
    ROBUST_NEED_PACKAGE();
    TempDir copy("scene_being_left");
    // The scene is removed from a copy, so the built package stays whole for the other tests.
    std::filesystem::copy(packageDir(), copy.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.path() / "scenes" / "hdialyse4.reel");
    ASSERT_NO_FATAL_FAILURE(open(copy.path()));
    ASSERT_NO_FATAL_FAILURE(toHdialyse3());

    ASSERT_TRUE(app->tapShellObject("rightBtn"));
    EXPECT_FALSE(hotspotTakesTap());
    app->tick(kLoadTicks + 1);
    EXPECT_TRUE(traced("Load failed: scenes/hdialyse4.reel"));
    ASSERT_EQ(nameOnView(), "hdialyse3");
    reel::Clip* scene = sceneOnView();
    ASSERT_TRUE(scene && app->shell());
    EXPECT_TRUE(app->shell()->frozen(*scene));

    // film still points into hdialyse3, which the failed load left on view.
    ASSERT_TRUE(hotspotTakesTap());
    const reel::Clip* clip = film->child<reel::Clip>("h_dialyse");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isPlaying());

    ASSERT_TRUE(app->tapShellObject("rightBtn"));
    app->tick(kLoadTicks + 1);
    // The failed step still counted: the next one goes on to hdialyse5 and does not try hdialyse4
    // again.
    EXPECT_EQ(nameOnView(), "hdialyse5");
}

}  // namespace
}  // namespace kidney::robust
