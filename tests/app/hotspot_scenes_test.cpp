// The 23 hotspot scenes on movies built in code from their rows: each passes the content check
// and plays through; the check names what a broken movie lacks; the kidneys scene's `kugle`
// and the night-machine controls behave as their scenes need.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hotspot/hotspot_check.h"
#include "hotspot/hotspot_classes.h"
#include "hotspot/hotspot_config.h"
#include "tests/app/hotspot_test_scene.h"

namespace kidney {
namespace {

using test::HotspotPlayer;
using test::HotspotSceneBuilder;

std::vector<std::string> faultsOf(const std::string& scene, const reel::Movie& movie) {
    std::vector<std::string> faults;
    checkHotspotScene(scene, movie, faults);
    return faults;
}

const HotspotSceneConfig& row(const std::string& scene) {
    const HotspotSceneConfig* r = findHotspotScene(scene);
    EXPECT_TRUE(r) << scene;
    return *r;
}

reel::Symbol& symbol(reel::Movie& m, const std::string& id) {
    // A negative index turns into a huge size_t, so at() throws instead of handing out a wrong
    // symbol.
    return m.symbols.at(static_cast<size_t>(m.findSymbol(id)));
}

std::vector<reel::Placement>& filmPlacements(reel::Movie& m) {
    return symbol(m, "film").placements;
}

// Searches by instance name, not by symbol id. The reference points into `list`, so inserting or
// erasing can invalidate it. With no match the test is marked failed and the first placement
// returned, which needs a non-empty list.
reel::Placement& placementNamed(std::vector<reel::Placement>& list, const std::string& name) {
    for (reel::Placement& p : list) {
        if (p.name == name) {
            return p;
        }
    }
    ADD_FAILURE() << "no placement " << name;
    return list.front();
}

void erasePlacement(std::vector<reel::Placement>& list, const std::string& name) {
    // A name that matches nothing erases nothing; the case then fails because its expected fault
    // does not appear.
    std::erase_if(list, [&](const reel::Placement& p) { return p.name == name; });
}

// Takes each row by two routes: movie() hands the data to the static check, then load() gives the
// same build to a fresh player, on which the hotspots are tapped in flat order.
TEST(HotspotScenesTest, EveryRowsMoviePassesTheCheckAndPlaysThrough) {
    for (const HotspotSceneConfig& r : hotspotScenes()) {
        SCOPED_TRACE(r.scene);
        HotspotSceneBuilder scene(r);
        EXPECT_TRUE(faultsOf(r.scene, scene.movie()).empty());

        HotspotPlayer hp;
        registerHotspotClasses(hp.player().classes());
        hp.start(scene.load());
        ASSERT_TRUE(hp.tickToSetUp());
        const std::vector<std::string> buttons = r.flatButtons();
        for (size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_TRUE(hp.shown(r.glowOrder[k]));
        }
        for (size_t k = 0; k < buttons.size(); ++k) {
            SCOPED_TRACE(buttons[k]);
            ASSERT_TRUE(hp.shown(buttons[k]));
            hp.tap(buttons[k]);
            EXPECT_TRUE(hp.playing(r.clipOrder[k]));
            EXPECT_FALSE(hp.shown(r.glowOrder[k]));
            int ticks = 0;
            // Ticks first and then looks, for at most 500 ticks. A clip that never comes to rest
            // ends the loop at the limit and fails the assertion after it.
            do {
                hp.tick();
            } while (!hp.atRest(r.clipOrder[k]) && ++ticks < 500);
            ASSERT_TRUE(hp.atRest(r.clipOrder[k]));
            for (const std::string& b : buttons) {
                EXPECT_TRUE(hp.shown(b)) << b;
            }
        }
    }
}

// One way of breaking a good movie: `breakIt` alters the movie built from the row of `scene`, and
// `faults` is the full list of messages the check must then give, in order. `name` labels the test
// and must be unique.
struct CheckCase {
    const char* name;
    const char* scene;
    std::function<void(reel::Movie&)> breakIt;
    std::vector<std::string> faults;
};

class HotspotCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(HotspotCheckTest, NamesTheMovieAndTheItem) {
    const CheckCase& c = GetParam();
    // movie() returns a copy, so the temporary builder may go, and `breakIt` changes the movie of
    // this case alone.
    reel::Movie m = HotspotSceneBuilder(row(c.scene)).movie();
    c.breakIt(m);
    // Compares whole lists, so a change that causes a second, unexpected fault fails the case just
    // like a missing message.
    EXPECT_EQ(faultsOf(c.scene, m), c.faults);
}

// The unbroken movies pass the check in the test above, so each message here is owed to its
// lambda. Frame numbers such as 923 follow the row's set-up frame and change with it.
INSTANTIATE_TEST_SUITE_P(
    Faults, HotspotCheckTest,
    ::testing::Values(
        CheckCase{"MainClipOfAnotherClass",
                  "hdialyse3",
                  [](reel::Movie& m) { symbol(m, "film").className = "film_haemo3_1"; },
                  {"hdialyse3: film: class 'film_haemo3_1', expected 'film_haemo3_2'"}},
        CheckCase{"NoMainClip",
                  "hdialyse3",
                  [](reel::Movie& m) {
                      // The builder's root holds a single placement, the main clip, so index 0 is
                      // it. Its class stays as it was: the changed instance name alone makes the
                      // check miss it.
                      m.symbols[static_cast<size_t>(m.rootSymbol)].placements[0].name = "filmen";
                  },
                  {"hdialyse3: film: no main clip on the root timeline"}},
        CheckCase{"MainClipTooShort",
                  "hdialyse3",
                  [](reel::Movie& m) { symbol(m, "film").frameCount = 922; },
                  {"hdialyse3: film: 922 frames, fewer than its set-up frame 923"}},
        CheckCase{"GlowMissing",
                  "hdialyse3",
                  [](reel::Movie& m) { erasePlacement(filmPlacements(m), "cvk_glow"); },
                  {"hdialyse3: cvk_glow: not placed on the set-up frame 923 of film"}},
        CheckCase{
            "ClipGoneBeforeTheSetUpFrame",
            "hdialyse3",
            [](reel::Movie& m) { placementNamed(filmPlacements(m), "tyggegummi").lastFrame = 922; },
            {"hdialyse3: tyggegummi: not placed on the set-up frame 923 of film"}},
        CheckCase{"ButtonPlacedHidden",
                  "hdialyse3",
                  [](reel::Movie& m) {
                      placementNamed(filmPlacements(m), "h_dialyse_knap").visible = false;
                  },
                  {"hdialyse3: h_dialyse_knap: placed hidden"}},
        CheckCase{"ButtonUnderItsClip",
                  "hdialyse3",
                  [](reel::Movie& m) {
                      auto& list = filmPlacements(m);
                      reel::Placement button = placementNamed(list, "cvk_knap");
                      erasePlacement(list, "cvk_knap");
                      // The list runs from back to front, so its beginning is the bottom of the
                      // scene. Only cvk and cvk_glow are reported because hotspots do not overlap:
                      // button k covers x from 60k + 20 to 60k + 60, and the next starts at 60k +
                      // 80.
                      list.insert(list.begin(), button);
                  },
                  {"hdialyse3: cvk_knap: placed under cvk, which would take its taps",
                   "hdialyse3: cvk_knap: placed under cvk_glow, which would take its taps"}},
        CheckCase{"HotspotClipOfOneFrame",
                  "hdialyse3",
                  [](reel::Movie& m) {
                      reel::Symbol& s = symbol(m, "unicorn_mc");
                      s.frameCount = 1;
                      // The picture and `lyd` are placed up to frame 12, beyond a clip of one
                      // frame, so they go too. The stop on frame 1 stays, which leaves the length
                      // as the one fault.
                      s.placements.clear();
                  },
                  {"hdialyse3: unicorn: a hotspot clip of one frame"}},
        CheckCase{"HotspotClipNotResting",
                  "hdialyse3",
                  [](reel::Movie& m) { symbol(m, "cvk_mc").actions.clear(); },
                  {"hdialyse3: cvk: does not stop on its frame 1"}},
        CheckCase{"KiroOfAnotherLength",
                  "nyrerne3",
                  [](reel::Movie& m) { symbol(m, "kiro_mc").frameCount = 112; },
                  {"nyrerne3: kiro: 112 frames, expected 111"}},
        CheckCase{"FimmeWithoutItsClass",
                  "nyrerne3",
                  [](reel::Movie& m) { symbol(m, "fimme_mc").className.clear(); },
                  {"nyrerne3: fimme: does not stop on its frame 1",
                   "nyrerne3: fimme: class '', expected 'fimmes_66'"}},
        CheckCase{"KugleWithoutP",
                  "nyrerne3",
                  [](reel::Movie& m) { erasePlacement(symbol(m, "kugle_mc").placements, "p"); },
                  {"nyrerne3: kugle.p: not placed on every frame of kugle"}},
        CheckCase{"NightMachineWithoutSecondSnoringClip",
                  "p_dialyse3",
                  [](reel::Movie& m) { erasePlacement(filmPlacements(m), "fimme2"); },
                  {"p_dialyse3: fimme2: not placed on the set-up frame 884 of film"}},
        CheckCase{
            "NightMachineLampSwitchTakesNoTaps",
            "p_dialyse3",
            [](reel::Movie& m) { placementNamed(filmPlacements(m), "knap_on").takesTaps = false; },
            {"p_dialyse3: knap_on: takes no taps"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(HotspotCheckConfigTest, ARowBreakingThePositionRuleIsAFault) {
    // With x in both groups the buttons are x_knap, y_knap and x_knap, so a button and a clip
    // occur twice. Dropping a glow then leaves 2 for 3 buttons.
    HotspotSceneConfig broken =
        makeHotspotScene("test", "Film", 3, {.a = {"x"}, .e = {"y", "x"}}, false);
    broken.glowOrder.pop_back();
    reel::Movie m = HotspotSceneBuilder(row("nyrerne1")).movie();
    std::vector<std::string> faults;
    // "test" is not in the table, so the row is passed in directly instead of being found by scene
    // name.
    checkHotspotMovie(broken, m, faults);
    // The movie belongs to nyrerne1 and does not fit this row, so more faults may follow; only the
    // first three, those about the configuration, are pinned down.
    ASSERT_GE(faults.size(), 3u);
    EXPECT_EQ(faults[0], "test: configuration: 2 glows for 3 buttons");
    EXPECT_EQ(faults[1], "test: configuration: button x_knap listed twice");
    EXPECT_EQ(faults[2], "test: configuration: clip x listed twice");
}

TEST(HotspotCheckConfigTest, OtherScenesAreNotChecked) {
    reel::Movie m = HotspotSceneBuilder(row("nyrerne1")).movie();
    // A scene without a row gives no faults, whatever its movie holds. The same movie checked as
    // nyrerne2 does give some, so the empty list is not owed to the movie.
    EXPECT_TRUE(faultsOf("hdialyse1", m).empty());
    EXPECT_FALSE(faultsOf("nyrerne2", m).empty());
}

// For the scenes with rules of their own. The player is a member, new for each test; start() must
// come first, since the film and its clips exist only after it.
class NamedSceneTest : public ::testing::Test {
  protected:
    void start(const std::string& scene) {
        registerHotspotClasses(hp.player().classes());
        hp.start(HotspotSceneBuilder(row(scene)).load());
        ASSERT_TRUE(hp.tickToSetUp());
    }
    bool kugleShows(const char* sub) {
        auto* kugle = hp.film()->child<reel::Container>("kugle");
        reel::DisplayObject* o = kugle ? kugle->childByName(sub) : nullptr;
        return o && o->visible();
    }
    HotspotPlayer hp;
};

TEST_F(NamedSceneTest, KidneysSceneHidesHAndPWhileKiroAndFimmePlay) {
    start("nyrerne3");
    struct Step {
        const char* clip;
        const char* hidden;
        const char* other;
        int frames;
    };
    for (const Step& s :
         {Step{"kiro", "h", "p", kKiroFrames}, Step{"fimme", "p", "h", kFimmeFrames}}) {
        SCOPED_TRACE(s.clip);
        hp.tap(std::string(s.clip) + "_knap");
        // The tap leaves the clip on frame 1, so three ticks make frame 4, the last one with the
        // sub-clip still shown.
        hp.tick(3);
        EXPECT_EQ(hp.frameOf(s.clip), 4);
        EXPECT_TRUE(kugleShows(s.hidden));
        hp.tick();  // frame 5
        EXPECT_FALSE(kugleShows(s.hidden));
        EXPECT_TRUE(kugleShows(s.other));
        // With kiro's 111 frames: from frame 5, 111 - 6 = 105 ticks reach frame 110, the next tick
        // 111, and the one after that frame 1.
        hp.tick(s.frames - 6);  // the last frame but one
        EXPECT_FALSE(kugleShows(s.hidden));
        EXPECT_FALSE(hp.shown("kiro_knap") || hp.shown("fimme_knap"));
        hp.tick();  // the last frame: the group B hook
        EXPECT_TRUE(hp.shown("kiro_knap") && hp.shown("fimme_knap"));
        hp.tick();  // frame 1: resting, the sub-clip shown again
        EXPECT_TRUE(hp.atRest(s.clip));
        EXPECT_TRUE(kugleShows(s.hidden));
        // More ticks show that the clip has really stopped and does not start another round.
        hp.tick(5);
        EXPECT_TRUE(hp.atRest(s.clip));
    }
}

TEST_F(NamedSceneTest, NightMachineLampSwitch) {
    start("p_dialyse3");
    EXPECT_TRUE(hp.shown("knap_off"));  // placed hidden, shown by the set-up
    // Off first: the glow stays lit.
    hp.tap("knap_off");
    EXPECT_TRUE(hp.shown("sluk"));
    EXPECT_FALSE(hp.shown("knap_off"));
    EXPECT_TRUE(hp.shown("knap_on"));
    EXPECT_TRUE(hp.playing("lampe_klip"));
    EXPECT_TRUE(hp.shown("lampe_glow"));
    // The clip has 6 frames, so 6 ticks bring it back to rest; still running, it would let the
    // next `playing` check pass on the old run.
    hp.tick(6);
    ASSERT_TRUE(hp.atRest("lampe_klip"));
    hp.tap("knap_on");
    EXPECT_FALSE(hp.shown("sluk"));
    EXPECT_FALSE(hp.shown("knap_on"));
    EXPECT_TRUE(hp.shown("knap_off"));
    EXPECT_TRUE(hp.playing("lampe_klip"));
    // The on switch puts the glow out, which the off switch before it did not; switching off again
    // below does not relight it.
    EXPECT_FALSE(hp.shown("lampe_glow"));
    hp.tap("knap_off");
    EXPECT_TRUE(hp.shown("sluk"));
    EXPECT_FALSE(hp.shown("lampe_glow"));
    // Outside the engine: its hotspots are untouched, nothing muted.
    EXPECT_TRUE(hp.shown("bold_knap") && hp.shown("bold_glow"));
    // `traced` collects the trace notes from the player's creation on, so an empty list covers the
    // start of the movie as well as the taps.
    EXPECT_TRUE(hp.traced.empty());
}

TEST_F(NamedSceneTest, NightMachineSnoringToggle) {
    start("p_dialyse3");
    reel::Clip* first = hp.clip("fimme1");
    reel::Clip* second = hp.clip("fimme2");
    // The second button first (the movie places it shown): the glow stays lit.
    hp.tap("fimme_knap2");
    EXPECT_FALSE(hp.shown("fimme1"));
    EXPECT_TRUE(hp.shown("fimme2"));
    EXPECT_TRUE(hp.shown("fimme_knap1"));
    EXPECT_FALSE(hp.shown("fimme_knap2"));
    EXPECT_EQ(second->currentFrame(), 2);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(hp.atRest("fimme1"));
    EXPECT_TRUE(hp.shown("fimme_glow"));
    // Moves fimme2 on from frame 2 to frame 5, so that its return to frame 1 below can only come
    // from the tap.
    hp.tick(3);
    hp.tap("fimme_knap1");
    EXPECT_TRUE(hp.shown("fimme1"));
    EXPECT_FALSE(hp.shown("fimme2"));
    EXPECT_FALSE(hp.shown("fimme_knap1"));
    EXPECT_TRUE(hp.shown("fimme_knap2"));
    EXPECT_EQ(first->currentFrame(), 2);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(second->currentFrame(), 1);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_FALSE(hp.shown("fimme_glow"));
    hp.tap("fimme_knap2");
    EXPECT_FALSE(hp.shown("fimme_glow"));
    // A hotspot tap leaves the controls as they are.
    hp.tap("dialyse_mask_knap");
    EXPECT_TRUE(hp.playing("dialyse_mask"));
    // This is the state left by the last fimme_knap2 tap, with knap_off as the second lamp-free
    // set-up left it: shown.
    EXPECT_TRUE(hp.shown("fimme_knap1") && hp.shown("fimme2") && hp.shown("knap_off"));
    EXPECT_TRUE(second->isPlaying());
}

}  // namespace
}  // namespace kidney
