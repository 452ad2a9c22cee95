// The monkey's own parts: each invariant catches the broken state it is there for, a seed
// replays the same events, an event written as a runner command reads back the same, and the
// shrinker finds the few events that matter.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/robust/robust_support.h"
#include "tools/kidney_monkey/monkey_session.h"

namespace kidney::robust {
namespace {

using monkey::Event;
using monkey::EventKind;
using monkey::InvariantChecker;

// Throws instead of returning null, so the table's lambdas can use the result in one expression;
// GoogleTest reports an exception that escapes a test body as a failure of that test.
reel::Container& box(Child& child, const char* name) {
    reel::Container* b = child.app().shellBox(name);
    if (!b) {
        throw std::runtime_error(std::string("no container ") + name);
    }
    return *b;
}

// hdialyse3 on view with its hotspots live (its main clip has reached its set-up frame).
::testing::AssertionResult toLiveHotspots(Child& child) {
    if (auto r = child.openTopic(2); !r) {
        return r;
    }
    // Two steps forward from the topic's first scene lead to its third. A step that fails returns
    // its own message at once, so the report names the tap that did not land.
    for (int step = 0; step < 2; ++step) {
        if (auto r = child.stepForward(); !r) {
            return r;
        }
    }
    // Ticks ten past the set-up frame rather than exactly to it, because the check below needs the
    // engine to have run its set-up already.
    child.app().tick(findHotspotScene("hdialyse3")->setupFrame + 10);
    reel::Clip* scene = child.sceneOnView();
    std::vector<HotspotMainClip*> engines;
    if (scene) {
        monkey::findEngines(*scene, 3, engines);
    }
    // Exactly one engine is demanded, since engine() below hands out the first one found and would
    // otherwise pick among several.
    if (engines.size() != 1 || !engines.front()->mcInstantiated) {
        return ::testing::AssertionFailure() << "hdialyse3's hotspots are not live";
    }
    return ::testing::AssertionSuccess();
}

// Meant to be called after toLiveHotspots() has succeeded, as it does not check mcInstantiated
// itself. The vector is local, but the reference is to the engine inside the scene, so it holds as
// long as that scene does.
HotspotMainClip& engine(Child& child) {
    std::vector<HotspotMainClip*> engines;
    if (reel::Clip* scene = child.sceneOnView()) {
        monkey::findEngines(*scene, 3, engines);
    }
    if (engines.empty()) {
        throw std::runtime_error("no hotspot engine on view");
    }
    return *engines.front();
}

struct BrokenState {
    const char* name;
    std::function<void(Child&)> breakIt;  // from the menu, after the start button
    const char* invariant;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name as the parameter,
// instead of a dump of the struct's bytes.
void PrintTo(const BrokenState& b, std::ostream* out) {
    *out << b.name;
}

// Each row runs on a fresh Child standing at the menu, so rows cannot affect one another. The name
// becomes part of the test's name: it must be unique and hold only letters, digits and
// underscores.
const BrokenState kBrokenStates[] = {
    {"scene_on_the_menu",
     [](Child& child) {
         ASSERT_TRUE(child.openTopic(1));
         reel::Clip* onView = child.sceneOnView();
         ASSERT_NE(onView, nullptr);
         // The scene's root is taken as a ClipPtr before the close, because the close lets the
         // scene go and the raw onView pointer may not be used after it.
         reel::ClipPtr scene = onView->movieRoot();
         ASSERT_TRUE(child.close());
         box(child, "target2").addChild(scene);
     },
     "menu-holds-scene"},
    {"scene_arriving_after_the_close",
     [](Child& child) {
         ASSERT_TRUE(child.openTopic(1));
         ASSERT_TRUE(child.close());
         // A slot the close should have dropped, completing after all.
         Shell& shell = *child.app().shell();
         shell._urlString = sceneAddress("nyrerne1");
         // The address is set before the load and completeF runs from the load's callback, so the
         // shell handles the arrival as one of its own. A load completes one tick after it starts,
         // which the two ticks below cover.
         shell._loader->load(shell._urlString, [&shell] { shell.completeF(); });
         child.app().tick(2);
     },
     "scene-after-close"},
    {"scene_of_another_topic",
     [](Child& child) {
         ASSERT_TRUE(child.openTopic(1));
         Shell& shell = *child.app().shell();
         // The callback is empty on purpose: the foreign scene lands in the second loader without
         // the shell being told, while topic 1 stays open.
         shell._loader2->load(sceneAddress("hjemme1"), [] {});
         child.app().tick(2);
     },
     "scene-of-another-topic"},
    {"scene_player_after_the_close",
     [](Child& child) {
         ASSERT_TRUE(child.openTopic(1));
         ASSERT_TRUE(child.close());
         child.app().shell()->gotoAndStop(Shell::kPlayerFrame);
     },
     "player-after-close"},
    {"scene_player_without_a_scene",
     [](Child& child) {
         ASSERT_TRUE(child.openTopic(1));
         box(child, "target").removeAllChildren();
     },
     "player-without-scene"},
    {"no_scene_notice_on_the_menu",
     [](Child& child) {
         reel::DisplayObject* notice = child.app().shellObject("noscene");
         ASSERT_NE(notice, nullptr);
         notice->setVisible(true);
     },
     "noscene-outside-topic"},
    {"button_shown_while_an_a_clip_plays",
     [](Child& child) {
         ASSERT_TRUE(toLiveHotspots(child));
         HotspotMainClip& e = engine(child);
         ASSERT_TRUE(child.app().tap(*e.aBtnArr[0]));
         e.eBtnArr[0]->setVisible(true);
     },
     "button-shown-during-ab"},
    {"two_a_clips_at_once",
     [](Child& child) {
         ASSERT_TRUE(toLiveHotspots(child));
         HotspotMainClip& e = engine(child);
         ASSERT_TRUE(child.app().tap(*e.aBtnArr[0]));
         // Started directly rather than by a tap, so the second clip runs beside the one the tap
         // has just started.
         e.mcArr[1]->play();
     },
     "two-ab-clips"},
    {"quit_off_arm", [](Child& child) { child.app().runtime().quit(); }, "quit"},
};

class InvariantCatches : public ::testing::TestWithParam<BrokenState> {};

TEST_P(InvariantCatches, ItsBrokenState) {
    ROBUST_NEED_PACKAGE();
    Child child(packageDir());
    InvariantChecker checker(false);
    ASSERT_TRUE(child.toMenu());
    // The healthy menu must pass first; otherwise a violation found below might have been there
    // before breakIt ran.
    ASSERT_FALSE(checker.check(child.app()));
    // An ASSERT inside breakIt leaves just the lambda. This wrapper ends the test as well, so a
    // half-made state is not judged.
    ASSERT_NO_FATAL_FAILURE(GetParam().breakIt(child));
    std::optional<monkey::Violation> v = checker.check(child.app());
    ASSERT_TRUE(v) << "nothing caught";
    EXPECT_EQ(v->id, GetParam().invariant) << v->detail;
}

INSTANTIATE_TEST_SUITE_P(Monkey, InvariantCatches, ::testing::ValuesIn(kBrokenStates),
                         [](const ::testing::TestParamInfo<BrokenState>& state) {
                             return std::string(state.param.name);
                         });

// The same seed makes the same events, so that a seed and an event count replay a failure.
TEST(MonkeyStream, OneSeedOneRun) {
    ROBUST_NEED_PACKAGE();
    // Every call builds its own session, so the seed is the one thing that differs between runs.
    // Loading on threads is switched on, so the events must come out the same whatever the
    // threads' timing.
    auto run = [](uint64_t seed) {
        reel::HeadlessOptions o;
        o.packageDir = packageDir();
        o.loadThreads = true;
        monkey::Session session(o);
        std::vector<std::string> events;
        monkey::RunOutcome out = monkey::runStream(
            session, seed, 400, [&](const Event& e) { events.push_back(monkey::formatEvent(e)); });
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this lambda returns the events.
        EXPECT_FALSE(out.violation) << out.violation->detail;
        return events;
    };
    const std::vector<std::string> first = run(11);
    EXPECT_EQ(run(11), first);
    EXPECT_NE(run(12), first);
}

TEST(MonkeyEvents, ReadBackAsWritten) {
    std::mt19937 rng(3);
    std::vector<Event> events = {{EventKind::Tick, 1},      {EventKind::Tick, 1500},
                                 {EventKind::BackKey},      {EventKind::OtherKey, 32},
                                 {EventKind::Deactivate},   {EventKind::Activate},
                                 {EventKind::Tap, 1, 0, 0}, {EventKind::Tap, 1, 1023.99, 767.99}};
    for (int i = 0; i < 1000; ++i) {
        Event e{EventKind::Tap};
        e.x = kidney::onGrid(std::uniform_real_distribution<double>(0, 1024)(rng));
        // Whole hundredths from 0.00 to 767.99: a draw of 12345 gives 123.45.
        e.y = std::uniform_int_distribution<int>(0, 76799)(rng) / 100.0;
        events.push_back(e);
    }
    for (const Event& e : events) {
        const std::string line = monkey::formatEvent(e);
        std::optional<Event> back;
        // Two separate answers: the return value says whether the line is well formed, the
        // optional whether it holds an event. A comment line gives true and leaves the optional
        // empty, as checked at the end.
        ASSERT_TRUE(monkey::parseEvent(line, back)) << line;
        ASSERT_TRUE(back) << line;
        EXPECT_EQ(back->kind, e.kind) << line;
        if (e.kind == EventKind::Tap) {
            // Compared exactly, with no tolerance: a tap that came back slightly moved could hit
            // something else on replay.
            EXPECT_EQ(back->x, e.x) << line;
            EXPECT_EQ(back->y, e.y) << line;
        } else if (e.kind != EventKind::BackKey && e.kind != EventKind::Deactivate &&
                   e.kind != EventKind::Activate) {
            EXPECT_EQ(back->count, e.count) << line;
        }
    }
    std::optional<Event> none;
    EXPECT_TRUE(monkey::parseEvent("  # a comment", none));
    EXPECT_FALSE(none);
    EXPECT_FALSE(monkey::parseEvent("tap btn1", none));
    EXPECT_FALSE(monkey::parseEvent("tick -3", none));
}

// A failure that needs a tap at (1, 1), then at least three ticks, then the back key, hidden in
// two hundred other events: the shrinker keeps those three and shortens the ticks.
TEST(MonkeyShrink, KeepsOnlyWhatTheFailureNeeds) {
    std::mt19937 rng(5);
    std::vector<Event> events;
    for (int i = 0; i < 200; ++i) {
        Event e{EventKind::Tap};
        // x runs from 2 to 901 and y from 2 to 701, so no filler tap can be the (1, 1) tap the
        // failure needs.
        e.x = 2 + static_cast<double>(rng() % 900);
        e.y = 2 + static_cast<double>(rng() % 700);
        events.push_back(i % 3 == 0 ? Event{EventKind::OtherKey, 32} : e);
    }
    // Inserted in rising order, so a later insertion does not shift an earlier one: the three end
    // up at 40, 90 and 150 of 203 events. The filler holds no tick and no back key, so each of the
    // three is indispensable.
    events.insert(events.begin() + 40, Event{EventKind::Tap, 1, 1, 1});
    events.insert(events.begin() + 90, Event{EventKind::Tick, 40});
    events.insert(events.begin() + 150, Event{EventKind::BackKey});
    // A small state machine that moves on one stage per matching event and ignores the rest, so
    // order counts: a back key before the ticks does nothing. The three ticks must come in one
    // event; two events of 2 would not do.
    auto fails = [](const std::vector<Event>& list) {
        int stage = 0;
        for (const Event& e : list) {
            if (stage == 0 && e.kind == EventKind::Tap && e.x == 1 && e.y == 1) {
                stage = 1;
            } else if (stage == 1 && e.kind == EventKind::Tick && e.count >= 3) {
                stage = 2;
            } else if (stage == 2 && e.kind == EventKind::BackKey) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(fails(events));
    const std::vector<Event> shortest = monkey::shrinkEvents(
        events, fails, std::chrono::steady_clock::now() + std::chrono::seconds(30));
    ASSERT_EQ(shortest.size(), 3u);
    EXPECT_EQ(shortest[0].kind, EventKind::Tap);
    EXPECT_EQ(shortest[1].kind, EventKind::Tick);
    // At least 3 because the shortened list must still fail, below 40 to show that the count
    // itself was reduced; the exact minimum is not demanded.
    EXPECT_GE(shortest[1].count, 3);
    EXPECT_LT(shortest[1].count, 40);
    EXPECT_EQ(shortest[2].kind, EventKind::BackKey);
}

}  // namespace
}  // namespace kidney::robust
