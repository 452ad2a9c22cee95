// The hotspot engine on small scenes built in code: what a tap of each group cuts short, mutes
// and hides, what the hook at the end of the tapped clip restores, and the muting trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspot/hotspot_clip.h"
#include "hotspot/hotspot_config.h"
#include "tests/app/hotspot_test_scene.h"

namespace kidney {
namespace {

using test::HotspotPlayer;
using test::HotspotSceneBuilder;
using test::SceneOptions;
using test::soundOf;

constexpr int kSetUpFrame = 3;

HotspotGroups groupsOf(std::vector<std::pair<char, const char*>> spots) {
    HotspotGroups g;
    for (const auto& [group, name] : spots) {
        std::vector<Hotspot>* lists[] = {&g.a, &g.b, &g.c, &g.d, &g.e};
        lists[group - 'A']->push_back(name);
    }
    return g;
}

HotspotSceneConfig testRow(const HotspotGroups& groups, bool stopSoundsOnCut = false) {
    return makeHotspotScene("test", "Film", kSetUpFrame, groups, stopSoundsOnCut);
}

// One hotspot `p` is tapped and plays; three ticks later `t` is tapped. Both are followed until
// they rest again.
struct GroupCase {
    const char* name;
    char playing;  // group of `p`
    char tapped;   // group of `t`
    bool stopSoundsOnCut;
    int playingFrames;
    int tappedFrames;
    // Right after the tap on `t`:
    bool cut;                 // `p` jumped to its last frame
    bool narrationStopped;    // every sound stopped
    double playingGain;       // gain of p's sound (when not cut)
    bool playingButtonShown;  // p's button
    // When `p` comes to rest:
    bool playingButtonShownAtItsEnd;
    // When `t` comes to rest: p's sound gain if p still plays (-1: p is already at rest).
    double playingGainAtTappedEnd;
    // p's own volume once both rest, after the test lowered it to 0.5 just after the tap.
    double playingVolumeAtEnd = 1;
};

class GroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupTest, TapOverAPlayingClip) {
    const GroupCase& c = GetParam();
    HotspotSceneConfig row =
        testRow(groupsOf({{c.playing, "p"}, {c.tapped, "t"}}), c.stopSoundsOnCut);
    SceneOptions options;
    options.framesOf = {{"p", c.playingFrames}, {"t", c.tappedFrames}};
    HotspotPlayer hp;
    hp.startWithRow(row, HotspotSceneBuilder(row, options).load());
    ASSERT_TRUE(hp.tickToSetUp());
    hp.playNarration();

    hp.tap("p_knap");
    hp.tick(3);
    ASSERT_TRUE(hp.playing("p"));
    ASSERT_EQ(hp.gain(soundOf("p")), 1);
    hp.tap("t_knap");

    reel::Clip* p = hp.clip("p");
    reel::Clip* t = hp.clip("t");
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(p->currentFrame() == p->totalFrames(), c.cut);
    EXPECT_EQ(hp.gain(test::kNarration) < 0, c.narrationStopped);
    if (!c.cut) {
        EXPECT_TRUE(p->isPlaying());
        EXPECT_EQ(hp.gain(soundOf("p")), c.playingGain);
    }
    EXPECT_EQ(hp.shown("p_knap"), c.playingButtonShown);
    EXPECT_FALSE(hp.shown("t_knap"));
    EXPECT_FALSE(hp.shown("t_glow"));
    EXPECT_FALSE(hp.shown("p_glow"));
    // Nothing in a scene lowers a clip's own volume; lowering it here makes the unmutes show.
    p->setVolume(0.5);

    bool pDone = false, tDone = false;
    for (int i = 0; i < 200 && !(pDone && tDone); ++i) {
        hp.tick();
        if (!pDone && hp.atRest("p")) {
            pDone = true;
            EXPECT_EQ(hp.shown("p_knap"), c.playingButtonShownAtItsEnd) << "when p ends";
        }
        if (!tDone && hp.atRest("t")) {
            tDone = true;
            EXPECT_EQ(pDone ? -1.0 : hp.gain(soundOf("p")), c.playingGainAtTappedEnd)
                << "when t ends";
            EXPECT_TRUE(hp.shown("t_knap")) << "when t ends";
        }
    }
    ASSERT_TRUE(pDone && tDone);
    // Whatever happened on the way, the scene is free again: every button shown, every
    // hotspot clip at full volume of its own, the glows out.
    EXPECT_TRUE(hp.shown("p_knap"));
    EXPECT_TRUE(hp.shown("t_knap"));
    EXPECT_EQ(p->volume(), c.playingVolumeAtEnd);
    EXPECT_EQ(t->volume(), 1);
    EXPECT_TRUE(hp.film()->abIsNotPlaying);
    EXPECT_FALSE(hp.shown("p_glow"));
    EXPECT_FALSE(hp.shown("t_glow"));
}

// p is tapped at tick 0 and t at tick 3; a clip of N frames comes to rest N ticks after its tap.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupTest,
    ::testing::Values(
        // A cuts short, mutes, hides all; its hook shows all.
        GroupCase{"AOverE", 'E', 'A', false, 12, 12, true, false, 0, false, false, -1},
        GroupCase{"AOverEStoppingSounds", 'E', 'A', true, 12, 12, true, true, 0, false, false, -1},
        // The C clip's hook runs on the cut, unmutes and shows its button; the tap then hides
        // every button.
        GroupCase{"AOverC", 'C', 'A', false, 12, 12, true, false, 0, false, false, -1},
        // B cuts nothing: the E clip plays on silenced; ending first, its button stays hidden.
        GroupCase{"BOverEEndingFirst", 'E', 'B', false, 12, 30, false, false, 0, false, false, -1},
        // The B clip ends first: every button comes back at once, and p's silenced `lyd`
        // stays silent after the unmute.
        GroupCase{"BOverEEndingLast", 'E', 'B', false, 30, 8, false, false, 0, false, true, 0},
        // D under B: its hook finds the B button hidden, so it leaves its own hidden.
        GroupCase{"BOverD", 'D', 'B', false, 12, 30, false, false, 0, false, false, -1},
        // C cuts the other C short; its hook finds A and B shown and shows its button.
        GroupCase{"COverC", 'C', 'C', false, 12, 12, true, false, 0, true, true, -1},
        GroupCase{"COverE", 'E', 'C', false, 12, 12, true, false, 0, true, true, -1},
        // D cuts nothing and mutes; the unmute at t's end leaves p's `lyd` at 0.
        GroupCase{"DOverD", 'D', 'D', false, 30, 8, false, false, 0, false, true, 0},
        GroupCase{"DOverDEndingFirst", 'D', 'D', false, 12, 30, false, false, 0, false, true, -1},
        GroupCase{"DOverE", 'E', 'D', false, 12, 30, false, false, 0, false, true, -1},
        // E neither cuts nor mutes, nor unmutes: both play at full gain.
        GroupCase{"EOverE", 'E', 'E', false, 12, 12, false, false, 1, false, true, -1, 0.5}),
    [](const auto& i) { return std::string(i.param.name); });

// A tap that comes while the tapped clip stands on its last frame, its hook run there and its
// wrap to frame 1 still to come (one tick), or while it was stopped there: the clip plays once
// more from its first frame and its hook runs again at its end.
struct PlayedOutCase {
    char group;
    bool stoppedThere;
};

class PlayedOutTest : public ::testing::TestWithParam<PlayedOutCase> {};

TEST_P(PlayedOutTest, ATapOnAPlayedOutClipPlaysItOnceMore) {
    const PlayedOutCase& c = GetParam();
    HotspotSceneConfig row = testRow(groupsOf({{c.group, "t"}, {'E', "o"}}));
    HotspotPlayer hp;
    hp.startWithRow(row, HotspotSceneBuilder(row).load());
    ASSERT_TRUE(hp.tickToSetUp());
    reel::Clip* t = hp.clip("t");

    hp.tap("t_knap");
    for (int i = 0; i < 50 && t->currentFrame() != t->totalFrames(); ++i) {
        hp.tick();
    }
    ASSERT_EQ(t->currentFrame(), t->totalFrames());
    ASSERT_TRUE(hp.shown("t_knap")) << "the hook has run";
    if (c.stoppedThere) {
        t->stop();
    }

    hp.tap("t_knap");
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->currentFrame(), 1);
    EXPECT_FALSE(hp.shown("t_knap"));
    EXPECT_EQ(hp.shown("o_knap"), c.group != 'A' && c.group != 'B');
    hp.tick();
    EXPECT_EQ(t->currentFrame(), 2);
    for (int i = 0; i < 50 && !hp.atRest("t"); ++i) {
        hp.tick();
    }
    ASSERT_TRUE(hp.atRest("t"));
    EXPECT_TRUE(hp.shown("t_knap"));
    EXPECT_TRUE(hp.shown("o_knap"));
    EXPECT_TRUE(hp.film()->abIsNotPlaying);
}

INSTANTIATE_TEST_SUITE_P(Groups, PlayedOutTest,
                         ::testing::Values(PlayedOutCase{'A', false}, PlayedOutCase{'B', false},
                                           PlayedOutCase{'C', false}, PlayedOutCase{'D', false},
                                           PlayedOutCase{'E', false}, PlayedOutCase{'A', true},
                                           PlayedOutCase{'E', true}),
                         [](const auto& i) {
                             return std::string(1, i.param.group) +
                                    (i.param.stoppedThere ? "StoppedThere" : "Wrapping");
                         });

class EngineTest : public ::testing::Test {
  protected:
    void start(const HotspotSceneConfig& row, SceneOptions options = {}) {
        hp.startWithRow(row, HotspotSceneBuilder(row, options).load());
    }
    HotspotPlayer hp;
};

TEST_F(EngineTest, MutingTracesEveryEntryThenInOrOut) {
    start(testRow(groupsOf({{'A', "t"}, {'E', "p"}, {'E', "q"}})));
    ASSERT_TRUE(hp.tickToSetUp());
    hp.tap("p_knap");
    hp.tick(2);
    hp.traced.clear();
    reel::Clip* t = hp.clip("t");
    ASSERT_TRUE(t);
    t->setVolume(0.2);  // the tapped clip is given full volume
    hp.tap("t_knap");
    EXPECT_EQ(t->volume(), 1);
    // `p` was cut short before the walk: it stands on its last frame and plays on.
    EXPECT_EQ(hp.traced,
              (std::vector<std::string>{"t t false", "Out", "p t true", "In", "q t false", "In"}));
    hp.traced.clear();
    hp.tap("q_knap");  // hidden: reaches nothing
    EXPECT_TRUE(hp.traced.empty());
}

TEST_F(EngineTest, SetUpStopsTheMainClipAndFillsTheListsByPosition) {
    HotspotSceneConfig row = testRow(
        groupsOf({{'E', "e1"}, {'A', "a1"}, {'B', "b1"}, {'D', "d1"}, {'C', "c1"}, {'A', "a2"}}));
    start(row);
    hp.tick(kSetUpFrame - 2);
    EXPECT_TRUE(hp.film()->mcArr.empty());  // not yet set up
    hp.tick();
    HotspotMainClip& film = *hp.film();
    EXPECT_FALSE(film.isPlaying());
    EXPECT_EQ(film.currentFrame(), kSetUpFrame);
    EXPECT_TRUE(film.mcInstantiated);
    EXPECT_TRUE(film.abIsNotPlaying);
    std::vector<std::string> clips, glows;
    for (const auto& c : film.mcArr) {
        clips.push_back(c->name());
    }
    for (const auto& g : film.glowArr) {
        glows.push_back(g->name());
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"a1", "a2", "b1", "c1", "d1", "e1"}));
    EXPECT_EQ(glows, (std::vector<std::string>{"a1_glow", "a2_glow", "b1_glow", "c1_glow",
                                               "d1_glow", "e1_glow"}));
    ASSERT_EQ(film.aBtnArr.size(), 2u);
    EXPECT_EQ(film.aBtnArr[1]->name(), "a2_knap");
    EXPECT_EQ(film.eBtnArr[0]->name(), "e1_knap");
    // The position rule: a tap on the last button plays the last clip and puts out its glow.
    hp.tap("e1_knap");
    EXPECT_TRUE(hp.playing("e1"));
    EXPECT_FALSE(hp.shown("e1_glow"));
    EXPECT_TRUE(hp.shown("d1_glow"));
    // Registering again changes nothing: a tap still plays the clip once, one handler each.
    film.setListeners();
    film.setMcArray();
    EXPECT_EQ(film.mcArr.size(), 6u);
    EXPECT_EQ(hp.object("a1_knap")->tapHandlerCount(), 1u);
}

TEST_F(EngineTest, ATapBeforeTheSetUpFrameDoesNothing) {
    start(testRow(groupsOf({{'A', "a"}, {'E', "e"}})));
    hp.tick();
    EXPECT_NE(hp.tap("a_knap"), nullptr);  // the button is there and takes the tap
    hp.tap("e_knap");
    hp.tick();
    EXPECT_TRUE(hp.atRest("a"));
    EXPECT_TRUE(hp.atRest("e"));
    EXPECT_TRUE(hp.shown("a_knap") && hp.shown("a_glow") && hp.shown("e_knap"));
    EXPECT_TRUE(hp.traced.empty());
}

TEST_F(EngineTest, AStopsNoSoundWhenNoClipPlays) {
    start(testRow(groupsOf({{'A', "a"}, {'E', "e"}}), true));
    ASSERT_TRUE(hp.tickToSetUp());
    hp.playNarration();
    hp.tap("a_knap");
    EXPECT_EQ(hp.gain(test::kNarration), 1);
    EXPECT_TRUE(hp.playing("a"));
    EXPECT_TRUE(hp.atRest("e"));
}

TEST_F(EngineTest, ACutStopsAllSoundsBeforeEachClipItCutsShort) {
    start(testRow(groupsOf({{'A', "a"}, {'E', "e1"}, {'E', "e2"}}), true));
    ASSERT_TRUE(hp.tickToSetUp());
    hp.tap("e1_knap");
    hp.tick();
    hp.playNarration();
    hp.tap("e2_knap");
    hp.tick();
    ASSERT_EQ(hp.gain(soundOf("e1")), 1);
    ASSERT_EQ(hp.gain(soundOf("e2")), 1);
    hp.tap("a_knap");
    EXPECT_TRUE(hp.player().sounding().empty());
    hp.tick();
    EXPECT_TRUE(hp.atRest("e1"));
    EXPECT_TRUE(hp.atRest("e2"));
    EXPECT_EQ(hp.gain(soundOf("a")), 1);
}

TEST_F(EngineTest, AClipWithoutAnInnerLydGoesOnSoundingWhenMuted) {
    SceneOptions options;
    options.withoutLyd = {"bare"};
    options.framesOf = {{"bare", 30}, {"voiced", 30}};
    start(testRow(groupsOf({{'B', "b"}, {'E', "bare"}, {'E', "voiced"}})), options);
    ASSERT_TRUE(hp.tickToSetUp());
    hp.tap("bare_knap");
    hp.tap("voiced_knap");
    hp.tick(2);
    hp.tap("b_knap");
    hp.tick();
    EXPECT_EQ(hp.gain(soundOf("bare")), 1);
    EXPECT_EQ(hp.gain(soundOf("voiced")), 0);
    EXPECT_EQ(hp.gain(soundOf("b")), 1);
}

TEST_F(EngineTest, EScenesPlaySeveralClipsAtOnceEachHidingOnlyItsOwnButton) {
    SceneOptions options;
    options.framesOf = {{"e1", 10}, {"e2", 20}};
    start(testRow(groupsOf({{'E', "e1"}, {'E', "e2"}, {'E', "e3"}})), options);
    ASSERT_TRUE(hp.tickToSetUp());
    hp.tap("e1_knap");
    hp.tap("e2_knap");
    EXPECT_FALSE(hp.shown("e1_knap"));
    EXPECT_FALSE(hp.shown("e2_knap"));
    EXPECT_TRUE(hp.shown("e3_knap"));
    EXPECT_TRUE(hp.traced.empty());  // nothing muted
    hp.tick(10);
    EXPECT_TRUE(hp.atRest("e1"));
    EXPECT_TRUE(hp.shown("e1_knap"));
    EXPECT_FALSE(hp.shown("e2_knap"));
    EXPECT_TRUE(hp.playing("e2"));
}

TEST_F(EngineTest, AGlowGoesOutAtTheFirstTapAndStaysOut) {
    for (char group : {'A', 'B', 'C', 'D', 'E'}) {
        SCOPED_TRACE(std::string(1, group));
        HotspotPlayer player;
        HotspotSceneConfig row = testRow(groupsOf({{group, "h"}, {'E', "other"}}));
        player.startWithRow(row, HotspotSceneBuilder(row).load());
        ASSERT_TRUE(player.tickToSetUp());
        EXPECT_TRUE(player.shown("h_glow"));
        player.tap("h_knap");
        EXPECT_FALSE(player.shown("h_glow"));
        EXPECT_TRUE(player.shown("other_glow"));
        player.tick(12);
        ASSERT_TRUE(player.atRest("h"));
        ASSERT_TRUE(player.shown("h_knap"));
        player.tap("h_knap");  // plays again; the glow stays out
        EXPECT_TRUE(player.playing("h"));
        player.tick(12);
        EXPECT_FALSE(player.shown("h_glow"));
    }
}

TEST_F(EngineTest, AnEButtonShownByTheBHookLetsItsClipPlayOnUnchanged) {
    SceneOptions options;
    options.framesOf = {{"e", 40}, {"b", 8}};
    start(testRow(groupsOf({{'B', "b"}, {'E', "e"}})), options);
    ASSERT_TRUE(hp.tickToSetUp());
    hp.tap("e_knap");
    hp.tick(2);
    hp.tap("b_knap");
    hp.tick(8);
    ASSERT_TRUE(hp.atRest("b"));
    ASSERT_TRUE(hp.shown("e_knap"));
    reel::Clip* e = hp.clip("e");
    int frame = e->currentFrame();
    hp.traced.clear();
    hp.tap("e_knap");
    EXPECT_EQ(e->currentFrame(), frame);
    EXPECT_TRUE(e->isPlaying());
    EXPECT_FALSE(hp.shown("e_knap"));
    EXPECT_TRUE(hp.traced.empty());
    EXPECT_EQ(hp.gain(soundOf("e")), 0);  // still the silenced `lyd` of the B tap
}

TEST_F(EngineTest, ObjectsTheMovieLacksAreSkipped) {
    HotspotSceneConfig placed = testRow(groupsOf({{'A', "a"}, {'E', "e"}}));
    HotspotSceneConfig named = testRow(groupsOf({{'A', "a"}, {'B', "ghost"}, {'E', "e"}}));
    hp.startWithRow(named, HotspotSceneBuilder(placed).load());
    ASSERT_TRUE(hp.tickToSetUp());
    EXPECT_EQ(hp.film()->mcArr.size(), 3u);
    EXPECT_EQ(hp.film()->mcArr[1], nullptr);
    hp.tap("e_knap");  // position 2 still finds `e`
    EXPECT_TRUE(hp.playing("e"));
    hp.tap("a_knap");
    EXPECT_TRUE(hp.playing("a"));
    EXPECT_EQ(hp.traced, (std::vector<std::string>{"a a false", "Out", "e a true", "In"}));
    hp.tick(12);
    EXPECT_TRUE(hp.shown("a_knap") && hp.shown("e_knap"));
}

}  // namespace
}  // namespace kidney
