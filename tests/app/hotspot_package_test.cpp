// The hotspot scenes of the built package: each is read, checked and played on a player of its
// own. Skipped while the package has not been built.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hotspot/hotspot_check.h"
#include "hotspot/hotspot_classes.h"
#include "hotspot/hotspot_config.h"
#include "hotspot/kugle_clips.h"
#include "runtime/movie/movie_reader.h"
#include "tests/app/hotspot_test_scene.h"
// The scenes' own root class, where the tree has it; a quiet stand-in otherwise.
#if __has_include("scenes/scene_classes.h")
#include "scenes/scene_classes.h"
#define KIDNEY_HAVE_SCENE_CLASSES 1
#endif

namespace kidney {
namespace {

using test::HotspotPlayer;

// KIDNEY_PACKAGE_DIR in the environment overrides the build tree's package.
std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("KIDNEY_PACKAGE_DIR")) {
        return dir;
    }
    return KIDNEY_PACKAGE_DIR;
}

// Gives an address relative to the package directory, "scenes/hdialyse3.reel" for "hdialyse3". It
// is joined to packageDir() to find the file, but passed as it is to startMain, whose player was
// given that directory.
std::string sceneAddress(const std::string& scene) {
    return "scenes/" + scene + ".reel";
}

bool havePackageScene(const std::string& scene) {
    return std::filesystem::is_regular_file(packageDir() / sceneAddress(scene));
}

// A macro and not a function because GTEST_SKIP returns from the function it stands in: inside a
// helper it would leave only the helper, and the test would run on.
#define SKIP_WITHOUT_SCENE(scene)                                                  \
    if (!havePackageScene(scene)) {                                                \
        GTEST_SKIP() << "no " << (packageDir() / sceneAddress(scene)) << " built"; \
    }

// Stands in for the scenes' own root class where it is not built: the root timeline stops on
// frame 10 and sends nothing.
class QuietSceneRoot : public reel::Clip {
  protected:
    void onCreate() override { bindFrame(10, &QuietSceneRoot::rest); }
    void rest() { stop(); }
};

// Each start() builds a new player in place of the last, so a test can loop over several scenes
// with no state carried over. `hp` is null until then, and a clip pointer taken before a start()
// must not be used after it.
class PackageSceneTest : public ::testing::Test {
  protected:
    // Starts `scene` as the main movie and plays it to its set-up frame.
    void start(const std::string& scene) {
        hp = std::make_unique<HotspotPlayer>(packageDir());
        reel::ClassRegistry& classes = hp->player().classes();
        registerHotspotClasses(classes);
#ifdef KIDNEY_HAVE_SCENE_CLASSES
        registerSceneClasses(classes);
#endif
        // Has to come after registerSceneClasses: defined ahead of it, the quiet root would win
        // over the real one. The name carries the scene, for example "hdialyse3::SceneRoot".
        classes.define<QuietSceneRoot>(scene + "::SceneRoot");  // the first definition wins
        ASSERT_EQ(hp->player().startMain(sceneAddress(scene)), "");
        ASSERT_TRUE(hp->film()) << "no hotspot main clip `film` in " << scene;
        ASSERT_TRUE(hp->tickToSetUp());
    }
    // Ticks until `clip` rests again on frame 1.
    bool playOut(const std::string& clip, int limit = 3000) {
        // Ticks before it looks, so a call never returns true without a tick. A missing clip does
        // not count as resting, so a wrong name uses up the limit and gives false.
        for (int i = 0; i < limit; ++i) {
            hp->tick();
            if (hp->atRest(clip)) {
                return true;
            }
        }
        return false;
    }
    // A tone standing for the narration and the shell's sounds: only a stop of all sounds
    // ends it.
    void startShellSound() {
        auto tone = std::make_shared<reel::SoundData>();
        // Long and constant, so that the tone does not run out by itself before the test looks; a
        // natural end would pass for a stop.
        tone->samples.assign(reel::kMixRate * 30, 1000);
        hp->player().mixer().start(tone, "shell_sound", 1);
    }
    bool shellSoundSounds() {
        for (const reel::SoundingVoice& v : hp->player().sounding()) {
            if (v.name == "shell_sound") {
                return true;
            }
        }
        return false;
    }
    std::unique_ptr<HotspotPlayer> hp;
};

TEST_F(PackageSceneTest, EveryHotspotScenePassesTheCheckAndPlaysEachHotspot) {
    // One scene stands for the whole package: once hdialyse3 is built, another scene that is
    // missing fails the read below instead of skipping the test.
    SKIP_WITHOUT_SCENE("hdialyse3");
    for (const HotspotSceneConfig& row : hotspotScenes()) {
        SCOPED_TRACE(row.scene);
        reel::ReadResult read = reel::readMovieFile(packageDir() / sceneAddress(row.scene));
        ASSERT_TRUE(read.ok()) << read.error();
        std::vector<std::string> faults;
        checkHotspotScene(row.scene, *read.movie, faults);
        EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

        start(row.scene);
        const std::vector<std::string> buttons = row.flatButtons();
        // flatButtons(), glowOrder and clipOrder run in parallel: index k names the button, the
        // glow and the clip of one hotspot.
        for (size_t k = 0; k < buttons.size(); ++k) {
            EXPECT_TRUE(hp->shown(row.glowOrder[k])) << row.glowOrder[k];
        }
        for (size_t k = 0; k < buttons.size(); ++k) {
            SCOPED_TRACE(buttons[k]);
            ASSERT_TRUE(hp->shown(buttons[k]));
            hp->tap(buttons[k]);
            // No tick lies between the tap and these checks: the clip must start and its glow go
            // out within the tap itself.
            EXPECT_TRUE(hp->playing(row.clipOrder[k]));
            EXPECT_FALSE(hp->shown(row.glowOrder[k]));
            ASSERT_TRUE(playOut(row.clipOrder[k]));
            for (const std::string& b : buttons) {
                EXPECT_TRUE(hp->shown(b)) << b;
            }
        }
    }
}

// A over E: the E clip is cut short; with stopSoundsOnCut every sound stops first, without it
// none does.
struct CutCase {
    const char* scene;
    const char* playing;
    const char* tapped;
    bool soundsStopped;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class PackageCutTest : public PackageSceneTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(PackageCutTest, AOverE) {
    const CutCase& c = GetParam();
    SKIP_WITHOUT_SCENE(c.scene);
    start(c.scene);
    startShellSound();
    hp->tap(std::string(c.playing) + "_knap");
    hp->tick(3);
    reel::Clip* playing = hp->clip(c.playing);
    ASSERT_TRUE(playing->isPlaying());
    hp->tap(std::string(c.tapped) + "_knap");
    EXPECT_EQ(playing->currentFrame(), playing->totalFrames());
    EXPECT_EQ(shellSoundSounds(), !c.soundsStopped);
    if (c.soundsStopped) {
        // Stronger than the tone's absence: at this point the tapped clip has no voice of its own
        // yet either.
        EXPECT_TRUE(hp->player().sounding().empty());
    }
    // One tick takes the cut clip from its last frame to rest on frame 1. Its button stays hidden
    // all the same, because the tapped clip is still playing.
    hp->tick();
    EXPECT_TRUE(hp->atRest(c.playing));
    EXPECT_FALSE(hp->shown(std::string(c.playing) + "_knap"));
    ASSERT_TRUE(playOut(c.tapped));
    EXPECT_TRUE(hp->shown(std::string(c.playing) + "_knap"));
    EXPECT_EQ(playing->volume(), 1);
}

INSTANTIATE_TEST_SUITE_P(Package, PackageCutTest,
                         ::testing::Values(CutCase{"hdialyse3", "unicorn", "h_dialyse", false},
                                           CutCase{"ny_nyre3", "laege", "kiro", true},
                                           CutCase{"ny_nyre3", "unicorn", "kiro", true}),
                         [](const auto& i) {
                             // Gives names such as "ny_nyre3_laege". Both ny_nyre3 cases tap kiro,
                             // so it is the cut clip that keeps the names unique, as GoogleTest
                             // requires.
                             return std::string(i.param.scene) + "_" + i.param.playing;
                         });

// A re-tap in the one tick in which a played clip stands on its last frame, its hook run: the
// clip plays once more, and at its end every button of the scene is shown again.
struct ReTapCase {
    const char* scene;
    const char* clip;
};

class PackageReTapTest : public PackageSceneTest,
                         public ::testing::WithParamInterface<ReTapCase> {};

TEST_P(PackageReTapTest, OnTheLastFramePlaysTheClipOnceMore) {
    const ReTapCase& c = GetParam();
    SKIP_WITHOUT_SCENE(c.scene);
    start(c.scene);
    const std::string button = std::string(c.clip) + "_knap";
    reel::Clip* clip = hp->clip(c.clip);
    ASSERT_TRUE(clip);
    hp->tap(button);
    // Stops on the very tick that reaches the last frame; one more would bring the clip back to
    // frame 1 and miss the case.
    for (int i = 0; i < 3000 && clip->currentFrame() != clip->totalFrames(); ++i) {
        hp->tick();
    }
    ASSERT_EQ(clip->currentFrame(), clip->totalFrames());
    ASSERT_TRUE(hp->shown(button));

    hp->tap(button);
    EXPECT_FALSE(hp->shown(button));
    hp->tick();
    EXPECT_TRUE(clip->isPlaying());
    // Without the replay this tick would leave the clip resting on frame 1; playing on frame 2
    // shows that the second tap took hold.
    EXPECT_EQ(clip->currentFrame(), 2);
    ASSERT_TRUE(playOut(c.clip));
    for (const HotspotSceneConfig& row : hotspotScenes()) {
        if (row.scene == c.scene) {
            for (const std::string& b : row.flatButtons()) {
                EXPECT_TRUE(hp->shown(b)) << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Package, PackageReTapTest,
    ::testing::Values(ReTapCase{"hjemme1", "far"}, ReTapCase{"ny_nyre9", "sygep"},
                      ReTapCase{"nyrerne1", "blaere"}, ReTapCase{"hdialyse3", "h_dialyse"},
                      ReTapCase{"hdialyse3", "unicorn"}),
    [](const auto& i) { return std::string(i.param.scene) + "_" + i.param.clip; });

// In these hotspots the clip is not named after its button: sommer_knap plays sommerfugl, not
// "sommer". The names are therefore spelled out in full instead of being built by adding "_knap"
// to the clip.
TEST_F(PackageSceneTest, DepartingNames) {
    struct Departing {
        const char* scene;
        const char* button;
        const char* clip;
        const char* glow;
    };
    SKIP_WITHOUT_SCENE("hjemme2");
    SKIP_WITHOUT_SCENE("nyrerne2");
    for (const Departing& d :
         {Departing{"hjemme2", "sommer_knap", "sommerfugl", "sommer_glow"},
          Departing{"nyrerne2", "ultralyd_knap", "ultra", "ultralyd_glow"},
          Departing{"nyrerne2", "blaere_knap", "urinblaeren2", "blaere_glow"}}) {
        SCOPED_TRACE(d.button);
        start(d.scene);
        hp->tap(d.button);
        EXPECT_TRUE(hp->playing(d.clip));
        EXPECT_FALSE(hp->shown(d.glow));
    }
}

TEST_F(PackageSceneTest, KidneysSceneHidesHAndPAndBringsTheButtonsBack) {
    SKIP_WITHOUT_SCENE("nyrerne3");
    start("nyrerne3");
    // A missing `kugle` or sub-clip reads as not shown; the check before each tap, which expects
    // it shown, keeps that from passing for hidden.
    auto subShown = [this](const char* sub) {
        auto* kugle = hp->film()->child<reel::Container>("kugle");
        reel::DisplayObject* o = kugle ? kugle->childByName(sub) : nullptr;
        return o && o->visible();
    };
    for (const auto& [clip, sub] : {std::pair{"kiro", "h"}, std::pair{"fimme", "p"}}) {
        SCOPED_TRACE(clip);
        reel::Clip* c = hp->clip(clip);
        ASSERT_EQ(c->totalFrames(), std::string(clip) == "kiro" ? kKiroFrames : kFimmeFrames);
        EXPECT_TRUE(subShown(sub));
        hp->tap(std::string(clip) + "_knap");
        // The tap starts the clip from frame 1, so four ticks make frame 5, where the sub-clip
        // must be hidden.
        hp->tick(4);
        EXPECT_EQ(c->currentFrame(), 5);
        EXPECT_FALSE(subShown(sub));
        EXPECT_FALSE(hp->shown("kiro_knap") || hp->shown("fimme_knap"));
        ASSERT_TRUE(playOut(clip));
        EXPECT_TRUE(subShown(sub));
        EXPECT_TRUE(hp->shown("kiro_knap") && hp->shown("fimme_knap"));
    }
}

TEST_F(PackageSceneTest, NightMachineControls) {
    SKIP_WITHOUT_SCENE("p_dialyse3");
    start("p_dialyse3");
    EXPECT_TRUE(hp->shown("knap_off"));
    // Whether the on switch is shown at the start is left to the package's movie, so this part
    // runs only where it can be tapped.
    if (hp->shown("knap_on")) {
        hp->tap("knap_on");
        EXPECT_FALSE(hp->shown("sluk"));
        EXPECT_FALSE(hp->shown("knap_on"));
        EXPECT_TRUE(hp->playing("lampe_klip"));
        EXPECT_FALSE(hp->shown("lampe_glow"));
    }
    hp->tick(30);
    hp->tap("knap_off");
    EXPECT_TRUE(hp->shown("sluk"));
    EXPECT_FALSE(hp->shown("knap_off"));
    EXPECT_TRUE(hp->shown("knap_on"));
    EXPECT_TRUE(hp->playing("lampe_klip"));

    const char* first = hp->shown("fimme_knap1") ? "fimme_knap1" : "fimme_knap2";
    for (int i = 0; i < 3; ++i) {
        // Alternates from whichever button is shown. Starting with fimme_knap1, `one` is true,
        // false, true for i = 0, 1, 2; starting with fimme_knap2, it is false, true, false.
        bool one = (std::string(first) == "fimme_knap1") == (i % 2 == 0);
        hp->tap(one ? "fimme_knap1" : "fimme_knap2");
        const char* on = one ? "fimme1" : "fimme2";
        const char* off = one ? "fimme2" : "fimme1";
        EXPECT_TRUE(hp->shown(on));
        EXPECT_FALSE(hp->shown(off));
        EXPECT_TRUE(hp->playing(on));
        // Frame 2 with no tick since the tap: a snoring clip is sent past its resting frame at
        // once, while a hotspot clip starts from frame 1.
        EXPECT_EQ(hp->frameOf(on), 2);
        EXPECT_TRUE(hp->atRest(off));
        EXPECT_NE(hp->shown("fimme_knap1"), hp->shown("fimme_knap2"));
        hp->tick(5);
    }
    // Three alternating taps include fimme_knap1 whichever button comes first, and that is the tap
    // that puts the glow out.
    EXPECT_FALSE(hp->shown("fimme_glow"));
    // The controls stand outside the engine: its buttons and glows are as they were.
    EXPECT_TRUE(hp->shown("bold_knap") && hp->shown("dialyse_mask_knap"));
    EXPECT_TRUE(hp->shown("bold_glow") && hp->shown("dialyse_mask_glow"));
}

}  // namespace
}  // namespace kidney
