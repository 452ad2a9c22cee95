// The three activity scenes of the built package, when there is one: their content passes the
// check and their main paths run. Skipped where the package has not been built.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "activities/activity_check.h"
#include "tests/app/activities_support.h"

namespace kidney::activity_test {
namespace {

// KIDNEY_PACKAGE_DIR in the environment overrides the build tree's package.
std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("KIDNEY_PACKAGE_DIR")) {
        return dir;
    }
    // This is the compile-time macro; the environment variable above has the same name but is
    // given as a string literal, which the preprocessor leaves alone.
    return KIDNEY_PACKAGE_DIR;
}

// Searches depth first and tests a clip before its own children, so an outer match wins over an
// inner one. Containers that are not clips are searched too; `in` itself is not tested.
reel::Clip* findClip(reel::Container& in, const std::function<bool(reel::Clip&)>& match) {
    for (const auto& child : in.children()) {
        reel::Container* box = child->asContainer();
        if (!box) {
            continue;
        }
        reel::Clip* clip = child->asClip();
        if (clip && match(*clip)) {
            return clip;
        }
        if (reel::Clip* found = findClip(*box, match)) {
            return found;
        }
    }
    return nullptr;
}

// The walk starts at `o` itself, so an object counts as inside itself. A null `o` gives false.
bool isInside(const reel::DisplayObject* o, const reel::DisplayObject& ancestor) {
    for (; o; o = o->parent()) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

// The address is relative to the package directory: built() joins the two, while open() gives the
// directory to the player and the address to start().
std::string address(const std::string& scene) {
    return "scenes/" + scene + ".reel";
}

// `app` stays null until open() creates it, so a test must call open() and check its result before
// using the player.
class ActivityPackage : public ::testing::Test {
  protected:
    static bool built(const std::string& scene) {
        return std::filesystem::exists(packageDir() / address(scene));
    }
    // Starts the scene as the main movie and runs until its main clip (of class `pageClass`)
    // is placed; the root timeline is then stopped, as the scene's own root would stop it.
    reel::Clip* open(const std::string& scene, const std::string& pageClass) {
        app = std::make_unique<ActivityPlayer>(packageDir());
        EXPECT_EQ(app->start(address(scene)), "");
        // Without a main root there is nothing to check or search, so this returns before
        // app->root() is used.
        if (!app->player().mainRoot()) {
            return nullptr;
        }
        std::vector<std::string> faults;
        checkActivityScene(scene, *app->root().movie()->def, faults);
        EXPECT_EQ(faults, std::vector<std::string>{});
        // The search comes before the tick, so a page placed at the start is found without
        // advancing. After 20 tries without a match the test fails instead of running on.
        for (int i = 0; i < 20; ++i) {
            if (reel::Clip* page = findClip(app->root(), [&](reel::Clip& c) {
                    return c.symbol() && c.symbol()->className == pageClass;
                })) {
                app->root().stop();
                return page;
            }
            app->tick();
        }
        ADD_FAILURE() << "no clip of class " << pageClass;
        return nullptr;
    }
    reel::DisplayObject& in(reel::Container& page, const std::string& name) {
        return need(page.childByName(name), name);
    }
    // Taps `object` at the first point of a fine grid over its bounds where a tap reaches it.
    bool tap(reel::DisplayObject& object) {
        reel::Rect r = object.stageBounds();
        // Rows go outwards from the middle in pairs: fy 0.5 gives half the height, then 0.55 gives
        // 0.55 and 0.45 of it. Each row is tried from left to right.
        for (double fy = 0.5; fy < 1; fy += 0.05) {
            for (double sign : {1, -1}) {
                double y = r.y + r.height * (0.5 + sign * (fy - 0.5));
                for (double fx = 0.05; fx < 1; fx += 0.05) {
                    double x = r.x + r.width * fx;
                    // A hit on a part inside the object counts as well. A point covered by
                    // something else is passed over, which a single tap at the centre could not
                    // do.
                    if (isInside(app->player().hitTarget(x, y), object)) {
                        app->player().tapAt(x, y);
                        return true;
                    }
                }
            }
        }
        ADD_FAILURE() << "no point reaches " << object.name();
        return false;
    }

    std::unique_ptr<ActivityPlayer> app;
};

// Looks for one name among the sounds, so that other sounds playing in the scene do not matter.
bool contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(ActivityPackage, IntensiveCareRoomChosenAndWatched) {
    if (!built("intensivafd1")) {
        GTEST_SKIP() << "no intensivafd1 in " << packageDir();
    }
    reel::Clip* page = open("intensivafd1", "film_besog_intensiv_1");
    ASSERT_NE(page, nullptr);
    // open() may already have let the page advance, so the ticks are counted from its present
    // frame: 368 from frame 1, 366 from frame 3.
    app->tick(368 - page->currentFrame() + 1);
    ASSERT_EQ(page->currentFrame(), 369);
    ASSERT_FALSE(page->isPlaying());
    reel::DisplayObject& knap2 = in(*page, "knap2");
    ASSERT_TRUE(tap(knap2));
    EXPECT_TRUE(contains(app->sounding(), "personale_lyd"));
    EXPECT_EQ(knap2.colorTransform(), reel::ColorTransform::tint(0xFFFFFF, 0.5));
    EXPECT_EQ(in(*page, "play_pil").x(), knap2.x() + 70);
    ASSERT_TRUE(tap(knap2));
    auto& room = need(page->child<reel::Clip>("personale"), "personale");
    EXPECT_EQ(room.currentFrame(), 5);
    EXPECT_TRUE(room.isPlaying());
    EXPECT_FALSE(in(*page, "play_pil").visible());
    EXPECT_FALSE(contains(app->sounding(), "personale_lyd"));
    EXPECT_EQ(app->trace(), (std::vector<std::string>{"knap2", "knap2"}));
}

TEST_F(ActivityPackage, ColouringPaintedAndWipedWhite) {
    if (!built("renografi_farve")) {
        GTEST_SKIP() << "no renografi_farve in " << packageDir();
    }
    reel::Clip* page = open("renografi_farve", "farve1_1");
    ASSERT_NE(page, nullptr);
    app->tick();
    reel::DisplayObject& swatch = in(*page, "btn5");
    // The colour is read from the swatch before the tap, so the test does not depend on a fixed
    // colour value.
    const uint32_t colour = swatch.colorTransform().offsetColor();
    ASSERT_TRUE(tap(swatch));
    ASSERT_TRUE(tap(in(*page, "gulv")));
    EXPECT_EQ(in(*page, "gulv").colorTransform(), reel::ColorTransform::flat(colour));
    EXPECT_EQ(in(*page, "penselSpids").colorTransform(), reel::ColorTransform::flat(colour));

    auto& wiper = need(page->child<reel::Clip>("visker"), "visker");
    ASSERT_TRUE(tap(in(*page, "restart")));
    // From frame 1, two ticks bring the wiper to frame 3, where the button is hidden.
    app->tick(2);
    EXPECT_FALSE(in(*page, "restart").visible());
    // With 3 frames done, this reaches the wiper's last frame, 97 ticks for 100 frames. The
    // objects must be white there already, before the next tick returns the wiper to frame 1.
    app->tick(wiper.totalFrames() - 3);
    EXPECT_TRUE(in(*page, "restart").visible());
    for (const char* name : farve1_1::objectNames()) {
        EXPECT_EQ(in(*page, name).colorTransform(), reel::ColorTransform::flat(0xFFFFFF)) << name;
    }
    app->tick();
    EXPECT_EQ(wiper.currentFrame(), 1);
    EXPECT_FALSE(wiper.isPlaying());
}

TEST_F(ActivityPackage, QuestionClipPlayedToItsRest) {
    if (!built("renografi_sp")) {
        GTEST_SKIP() << "no renografi_sp in " << packageDir();
    }
    reel::Clip* page = open("renografi_sp", "film_lunge_sp_1");
    ASSERT_NE(page, nullptr);
    app->tick();
    ASSERT_TRUE(tap(in(*page, "sp3_knap")));
    auto& clip = need(page->child<reel::Clip>("sp3"), "sp3");
    EXPECT_FALSE(in(clip, "glow").visible());
    // The tap leaves the clip on frame 1, so 95 ticks reach 96. The next tick leaves it stopped on
    // frame 5 rather than showing 97.
    app->tick(95);
    EXPECT_EQ(clip.currentFrame(), 96);
    EXPECT_TRUE(clip.isPlaying());
    app->tick();
    EXPECT_EQ(clip.currentFrame(), 5);
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_TRUE(app->sounding().empty());
}

}  // namespace
}  // namespace kidney::activity_test
