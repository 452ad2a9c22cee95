// The scene player on the small shell movie and the small scene package: double buffering,
// steps while a load is under way, the no-scene case, target_taske, the automatic advance, the
// close from every state, and requests from a scene being left.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "scenes/scene_events.h"
#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using test::ShellPlayer;
using Views = std::vector<std::string>;

// A missing scene counts as not frozen, so the checks on a frozen scene also prove that it is
// still there. The scene's own timeline and its direct children are looked at, not clips nested
// deeper; children that are no clips are passed over.
bool frozen(const reel::ClipPtr& scene) {
    if (!scene || scene->isPlaying()) {
        return false;
    }
    for (const auto& child : scene->children()) {
        if (const reel::Clip* c = child->asClip(); c && c->isPlaying()) {
            return false;
        }
    }
    return true;
}

// The slot now loading: 1, 2, or 0 for none.
int loadingSlot(Shell& shell) {
    // Slot 1 is asked first, so 2 means that slot 2 is loading and slot 1 is not.
    return shell._loader->loading() ? 1 : shell._loader2->loading() ? 2 : 0;
}

TEST(ShellPlayer, StepsLoadIntoTheSlotsByTurnsBehindTheFrozenScene) {
    ShellPlayer sp;
    sp.toMenu();
    // The first tap selects the topic and the second opens it. No tick follows, so the menu frame
    // is still current while slot 1 loads.
    ASSERT_TRUE(sp.tap("btn7"));
    ASSERT_TRUE(sp.tap("btn7"));
    Shell& shell = sp.shell();
    EXPECT_EQ(shell.currentFrame(), Shell::kMenuFrame);
    EXPECT_EQ(loadingSlot(shell), 1);
    EXPECT_TRUE(sp.shown("darkBg"));
    sp.tick();
    ASSERT_EQ(shell.currentFrame(), Shell::kPlayerFrame);
    EXPECT_EQ(sp.onView(), Views{"target:ny_nyre1"});
    EXPECT_EQ(shell.slotScene(1)->x(), 0);
    EXPECT_EQ(shell.slotScene(1)->y(), 0);
    EXPECT_FALSE(shell.loaderSwitch);
    sp.tick(3);  // past the scene's arrow requests

    // One step and what is expected around it: the slot that takes the load, the scenes on view
    // before and after the arrival, and loaderSwitch once the new scene is in. loaderSwitch is
    // true when the newest scene sits in target2.
    struct Step {
        bool right;
        int loadsInto;
        Views whileLoading;
        Views arrived;
        bool loaderSwitch;
    };
    // Starting from slot 1, the four steps load into slots 2, 1, 2 and 1, while the scene index
    // goes 0, 1, 2, 1, 0. A step back does not return to the slot that held the earlier scene; it
    // takes whichever slot is free.
    const Step steps[] = {
        {true, 2, {"target:ny_nyre1"}, {"target2:ny_nyre2"}, true},
        {true, 1, {"target2:ny_nyre2"}, {"target:ny_nyre3"}, false},
        {false, 2, {"target:ny_nyre3"}, {"target2:ny_nyre2"}, true},
        {false, 1, {"target2:ny_nyre2"}, {"target:ny_nyre1"}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.arrived.front());
        // Read before the tap, so that the later check can show the step itself leaves the arrow
        // as it was.
        const bool leftShown = sp.shown("leftBtn");
        // The scene being left is in the slot that does not load. It is fetched before the tap, so
        // the frozen check is made on the scene that was playing.
        const reel::ClipPtr leaving = shell.slotScene(step.loadsInto == 1 ? 2 : 1);
        ASSERT_TRUE(sp.tap(step.right ? "rightBtn" : "leftBtn"));
        EXPECT_TRUE(
            static_cast<reel::Clip&>(sp.object(step.right ? "rightBtn" : "leftBtn")).isPlaying());
        EXPECT_EQ(sp.trace().back(), step.right ? "RIGHT" : "LEFT");
        EXPECT_EQ(loadingSlot(shell), step.loadsInto);
        EXPECT_EQ(sp.onView(), step.whileLoading);
        EXPECT_TRUE(frozen(leaving));
        EXPECT_TRUE(sp.sounding().empty());
        EXPECT_EQ(sp.shown("leftBtn"), leftShown);  // until the next scene asks
        // One tick is the default load time, so the new scene is on view and the old one gone
        // after it.
        sp.tick();
        EXPECT_EQ(sp.onView(), step.arrived);
        EXPECT_EQ(shell.loaderSwitch, step.loaderSwitch);
        // The new scene needs these ticks to ask for its arrows; the next tap needs a visible
        // arrow.
        sp.tick(3);
    }
    EXPECT_EQ(shell.myUnderSceneArrayNum, 0);
}

TEST(ShellPlayer, TwoQuickStepsReaimTheSameSlotAndOnlyTheLastArrives) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(1);
    sp.tick(3);
    ASSERT_TRUE(sp.tap("rightBtn"));
    // No tick between the two taps, so the first load is still under way. loaderSwitch changes on
    // arrival, not on the tap, which is why the second step picks slot 2 again while the index
    // goes from 0 to 2.
    ASSERT_TRUE(sp.tap("rightBtn"));
    Shell& shell = sp.shell();
    EXPECT_EQ(shell.myUnderSceneArrayNum, 2);
    EXPECT_EQ(loadingSlot(shell), 2);
    EXPECT_EQ(shell._urlString2, "scenes/nyrerne3.reel");
    // Well past the one-tick load time, so the replaced request for the second scene would have
    // shown up by now.
    sp.tick(5);
    EXPECT_EQ(sp.onView(), Views{"target2:nyrerne3"});
    EXPECT_TRUE(shell.loaderSwitch);
    EXPECT_EQ(sp.tracedCount("RIGHT"), 2u);
}

TEST(ShellPlayer, NoSceneAtEitherEndLoadsNothingAndAStepBackComesBack) {
    // One end of the scene list. Stepping left from index 0 gives -1; two steps in and then one
    // more to the right gives 3, one past the last scene.
    struct End {
        int stepsIn;  // right steps from the first scene before stepping out
        bool outRight;
        Views frozenOnView;
        int frozenSlot;  // the load slot holding it (each step loads into the other one)
        int outside;
    };
    for (const End& end :
         {End{0, false, {"target:nyrerne1"}, 1, -1}, End{2, true, {"target:nyrerne3"}, 1, 3}}) {
        SCOPED_TRACE(end.outside);
        ShellPlayer sp;
        sp.toMenu();
        sp.openTopic(1);
        Shell& shell = sp.shell();
        for (int i = 0; i < end.stepsIn; ++i) {
            // Calls the shell directly instead of tapping. Of the four ticks, the first brings the
            // scene and the others let it run past its arrow requests.
            shell.endRight();
            sp.tick(4);
        }
        // The arrow out is hidden there; a scene's request could still ask.
        end.outRight ? shell.endRight() : shell.endLeft();
        EXPECT_EQ(shell.myUnderSceneArrayNum, end.outside);
        EXPECT_EQ(sp.trace().back(), end.outRight ? "RIGHT" : "LEFT");
        // The step traces its missing scene before its direction, so "no scene" is the line before
        // the last.
        EXPECT_EQ(sp.trace()[sp.trace().size() - 2], "no scene");
        EXPECT_TRUE(sp.shown("noscene"));
        EXPECT_TRUE(sp.shown("darkBg"));
        EXPECT_EQ(loadingSlot(shell), 0);
        sp.tick(3);
        EXPECT_EQ(sp.onView(), end.frozenOnView);
        EXPECT_TRUE(frozen(shell.slotScene(end.frozenSlot)));

        // A second step out moves further outside; one back comes inside again and loads.
        end.outRight ? shell.endRight() : shell.endLeft();
        // For the left end the index now goes -1, -2, then back to -1, which is still outside and
        // traces a third "no scene", and then 0, which loads. The right end mirrors this with 3,
        // 4, 3, 2.
        EXPECT_EQ(sp.tracedCount("no scene"), 2u);
        end.outRight ? shell.endLeft() : shell.endRight();
        EXPECT_EQ(sp.tracedCount("no scene"), 3u);
        end.outRight ? shell.endLeft() : shell.endRight();
        EXPECT_EQ(shell.myUnderSceneArrayNum, end.outside + (end.outRight ? -1 : 1));
        sp.tick();
        ASSERT_EQ(sp.onView().size(), 1u);
        // Compares the scene names after the colon and leaves out the container, since the scene
        // is loaded again and need not land in the slot that held it before.
        EXPECT_EQ(sp.onView().front().substr(sp.onView().front().find(':') + 1),
                  end.frozenOnView.front().substr(end.frozenOnView.front().find(':') + 1));
        EXPECT_TRUE(sp.shown("noscene"));  // until the menu is entered again
        ASSERT_TRUE(sp.tap("lukke"));
        EXPECT_FALSE(sp.shown("noscene"));
    }
}

TEST(ShellPlayer, TheTwoArrowlessScenesGoIntoTargetTaske) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(6);
    sp.tick(3);
    EXPECT_EQ(sp.onView(), Views{"target_taske:intensivafd1"});
    EXPECT_FALSE(sp.shown("rightBtn"));
    EXPECT_FALSE(sp.shown("leftBtn"));
    ASSERT_TRUE(sp.tap("lukke"));

    // The close has already led back to the menu, so the topic is opened without toMenu, which
    // would start the movie again.
    sp.openTopic(4);
    // Three steps reach index 3 through slots 2, 1 and 2, which puts renografi_sp in target2. The
    // ticks before each tap bring out the right arrow.
    for (int i = 0; i < 3; ++i) {
        sp.tick(3);
        ASSERT_TRUE(sp.tap("rightBtn"));
        sp.tick();
    }
    ASSERT_EQ(sp.onView(), Views{"target2:renografi_sp"});
    sp.tick(3);
    EXPECT_FALSE(sp.shown("rightBtn"));
    EXPECT_TRUE(sp.shown("leftBtn"));
    // Its own right button: a second quick tap finds the scene being left deaf to taps.
    reel::DisplayObject* own = sp.shell().slotScene(2)->childByName("rightBtn");
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(sp.tap(*own));
    EXPECT_FALSE(sp.tap(*own));
    // The three arrow taps and the first tap on the scene's button make index 4 and four RIGHT
    // lines. Had the second quick tap counted, both would be 5 and 5.
    EXPECT_EQ(sp.shell().myUnderSceneArrayNum, 4);
    EXPECT_EQ(sp.tracedCount("RIGHT"), 4u);
    sp.tick();
    EXPECT_EQ(sp.onView(), Views{"target_taske:renografi_farve"});
    EXPECT_FALSE(sp.traced("no scene"));
    sp.tick(3);
    EXPECT_FALSE(sp.shown("rightBtn"));
    EXPECT_FALSE(sp.shown("leftBtn"));
}

TEST(ShellPlayer, TheAutomaticAdvanceGoesOnFromTheFirstSceneOnly) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(5);
    sp.tick(3);
    Shell& shell = sp.shell();
    reel::ClipPtr first = shell.slotScene(1);
    // Stands in for the scene reaching its end by itself. The shell answers within the call, so
    // the trace can be read without a tick.
    first->dispatchEvent(scene_events::kCloseSceneByFinish);
    const size_t n = sp.trace().size();
    // The request line carries the player's clock, so the expected text is built before the next
    // tick moves the time on.
    const Views advance{"Auto skift ON", "UnderScene number: 1",
                        "THE URL STRING: scenes/hjemme2.reel",
                        "The request: scenes/hjemme2.reel?nf=" +
                            std::to_string(sp.player().millisecondsSinceStart())};
    // Guards the step back of four from the end of the trace, which would be out of range on a
    // shorter one.
    ASSERT_GE(n, advance.size());
    EXPECT_EQ(Views(sp.trace().end() - 4, sp.trace().end()), advance);
    sp.tick();
    // Over the first, in slot 1's container; the first is neither stopped nor removed.
    EXPECT_EQ(sp.scenesIn("target"), (Views{"hjemme1", "hjemme2"}));
    // Unlike a step by arrow, the advance stays in slot 1, so the switch does not turn.
    EXPECT_FALSE(shell.loaderSwitch);
    first->dispatchEvent(scene_events::kCloseSceneByClick);  // left: it asks nothing more
    EXPECT_EQ(shell.currentFrame(), Shell::kPlayerFrame);

    // slotScene(1) now gives hjemme2, the newer of the two scenes in the container. Its finish
    // ends the advance: no further scene is requested and the greeting sounds.
    shell.slotScene(1)->dispatchEvent(scene_events::kCloseSceneByFinish);
    EXPECT_EQ(sp.trace().back(), "Auto skift OFF");
    EXPECT_EQ(sp.sounding(), Views{"Hej_igen"});
    EXPECT_EQ(sp.scenesIn("target"), (Views{"hjemme1", "hjemme2"}));
}

TEST(ShellPlayer, ACloseFromEveryStateEndsTheTopicForGood) {
    // A situation to close from, the way to reach it, and the numbers of children the close must
    // report for target and target2.
    struct State {
        const char* name;
        std::function<void(ShellPlayer&)> reach;
        int inTarget;
        int inTarget2;
    };
    // Builds a reach function for a topic whose first scene has arrived and asked for its arrows.
    // The topic number is captured by value because the inner function outlives the call to open.
    auto open = [](int topic) {
        return [topic](ShellPlayer& sp) {
            sp.toMenu();
            sp.openTopic(topic);
            sp.tick(3);
        };
    };
    // The counts are those at the moment of the close. During a step the old scene is still in
    // target and the new one not yet in target2, hence 1 and 0. A scene in target_taske is in
    // neither container, hence 0 and 0.
    const State states[] = {
        {"first scene loading",
         [](ShellPlayer& sp) {
             sp.toMenu();
             sp.tap("btn2");
             sp.tap("btn2");
         },
         0, 0},
        {"scene in slot 1", open(2), 1, 0},
        {"scene in slot 2",
         [&](ShellPlayer& sp) {
             open(1)(sp);
             sp.tap("rightBtn");
             sp.tick(3);
         },
         0, 1},
        {"step under way",
         [&](ShellPlayer& sp) {
             open(1)(sp);
             sp.tap("rightBtn");
         },
         1, 0},
        {"no scene", [&](ShellPlayer& sp) { open(1)(sp), sp.shell().endLeft(); }, 1, 0},
        {"scene in target_taske", open(6), 0, 0},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        ShellPlayer sp;
        state.reach(sp);
        ASSERT_TRUE(sp.tap("lukke"));
        Shell& shell = sp.shell();
        const Views closing{"End_by_click",
                            "target num children: " + std::to_string(state.inTarget),
                            "target2 num children: " + std::to_string(state.inTarget2)};
        // The child counts are traced before the containers are emptied; the checks below find
        // nothing on view straight after the same tap.
        EXPECT_EQ(Views(sp.trace().end() - 3, sp.trace().end()), closing);
        const size_t lines = sp.trace().size();
        // The first round checks the state right after the close, the second the same state five
        // ticks later. The unchanged trace length afterwards shows that nothing happened in
        // between.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shell.currentFrame(), Shell::kMenuFrame);
            EXPECT_TRUE(sp.onView().empty());
            for (const char* hidden :
                 {"darkBg", "lukke", "pello_figur", "noscene", "rightBtn", "leftBtn"}) {
                EXPECT_FALSE(sp.shown(hidden)) << hidden;
            }
            EXPECT_FALSE(static_cast<reel::Clip&>(sp.object("lyd")).isPlaying());
            EXPECT_FALSE(shell.intro_lyd_active);
            EXPECT_GT(sp.object("btn1").tapHandlerCount(), 0u);
            EXPECT_GT(sp.object("info_btn").tapHandlerCount(), 0u);
            EXPECT_EQ(loadingSlot(shell), 0);
            EXPECT_EQ(sp.sounding(), Views{"Hej_igen"});
            sp.tick(5);  // a load under way at the close must place nothing
        }
        EXPECT_EQ(sp.trace().size(), lines);

        // A new topic must start clean whatever was closed: in slot 1 even when slot 2 was in use,
        // with a list of its own three scenes and nothing left over from the earlier topic.
        sp.openTopic(3);
        EXPECT_EQ(sp.onView(), Views{"target:p_dialyse1"});
        EXPECT_FALSE(shell.loaderSwitch);
        EXPECT_EQ(shell.myPlaceHolderArray.size(), 3u);
    }
}

TEST(ShellPlayer, AStepBackLoadsTheEarlierSceneAfreshFromFrameOne) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(3);
    Shell& shell = sp.shell();
    const reel::ClipPtr firstVisit = shell.slotScene(1);
    // Lets the scene run on before it is left, so that coming back to frame one means something.
    sp.tick(30);
    ASSERT_TRUE(sp.tap("rightBtn"));
    sp.tick(4);
    ASSERT_TRUE(sp.tap("leftBtn"));
    // A single tick, so the scene has arrived but its timelines have not moved on yet.
    sp.tick();
    ASSERT_EQ(sp.onView(), Views{"target:p_dialyse1"});
    const reel::ClipPtr again = shell.slotScene(1);
    ASSERT_TRUE(again);
    EXPECT_NE(again, firstVisit);
    EXPECT_EQ(again->currentFrame(), 1);
    const auto film = again->child<reel::Clip>("film");
    ASSERT_TRUE(film);
    EXPECT_EQ(film->currentFrame(), 1);
}

// The small package without one scene file, in a folder of its own.
class PackageWithout {
  public:
    // The scene name and the process id in the folder name keep test programs running side by side
    // apart. A folder left by an earlier run is removed first, because the copy fails on files
    // that already exist.
    explicit PackageWithout(const std::string& scene)
        : m_dir(std::filesystem::temp_directory_path() /
                ("kidney_shell_without_" + scene + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_dir);
        std::filesystem::copy(test::smallPackageDir(), m_dir,
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(m_dir / sceneAddress(scene));
    }
    ~PackageWithout() {
        // The error code form does not throw, which a destructor must not do; a failed removal is
        // ignored.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::filesystem::path& dir() const { return m_dir; }

  private:
    std::filesystem::path m_dir;
};

TEST(ShellPlayer, TheSceneBeingLeftTakesNoTapsWhileTheStepLoads) {
    // A load takes five ticks here, which leaves time to tap while a step is under way.
    ShellPlayer sp("x86_64", test::smallPackageDir(), 5);
    sp.toMenu();
    sp.openTopic(1);
    sp.tick(8);
    Shell& shell = sp.shell();
    const reel::ClipPtr leaving = shell.slotScene(1);
    reel::DisplayObject& film = *leaving->childByName("film");
    ASSERT_TRUE(sp.tap(film));

    ASSERT_TRUE(sp.tap("rightBtn"));
    // Four of the five load ticks pass, so the step is still loading in each round and after the
    // last one.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shell.leavingScene());
        EXPECT_FALSE(sp.tap(film));
        sp.tick();
    }
    // The arrows and the close button still take theirs: a second step re-aims the load.
    ASSERT_TRUE(sp.tap("rightBtn"));
    EXPECT_EQ(shell.myUnderSceneArrayNum, 2);
    EXPECT_EQ(sp.onView(), Views{"target:nyrerne1"});
    // nyrerne2 was one tick from arriving when the second step replaced it. Five ticks later
    // nyrerne3 is on view in the same slot 2.
    sp.tick(5);
    EXPECT_EQ(sp.onView(), Views{"target2:nyrerne3"});
    EXPECT_FALSE(shell.leavingScene());
    EXPECT_TRUE(sp.tap(*shell.slotScene(2)->childByName("film")));
    sp.tick(3);

    // A close during a step's load ends the topic as ever.
    ASSERT_TRUE(sp.tap("leftBtn"));
    EXPECT_TRUE(shell.leavingScene());
    ASSERT_TRUE(sp.tap("lukke"));
    EXPECT_EQ(shell.currentFrame(), Shell::kMenuFrame);
    EXPECT_FALSE(shell.leavingScene());
    // Twice the load time, so the step given up by the close would have placed its scene by now.
    sp.tick(10);
    EXPECT_TRUE(sp.onView().empty());
}

TEST(ShellPlayer, AfterAFailedStepTheFrozenSceneIsTheChildsAgain) {
    // Declared before the player and so destroyed after it: the folder has to exist as long as
    // scenes may be loaded from it.
    PackageWithout package("nyrerne2");
    ShellPlayer sp("x86_64", package.dir(), 3);
    sp.toMenu();
    sp.openTopic(1);
    sp.tick(8);
    Shell& shell = sp.shell();
    const reel::ClipPtr onView = shell.slotScene(1);
    reel::DisplayObject& film = *onView->childByName("film");

    ASSERT_TRUE(sp.tap("rightBtn"));
    EXPECT_FALSE(sp.tap(film));
    sp.tick(4);
    // Matches the start of the line, as the reason for the failure may follow the address.
    ASSERT_TRUE(std::any_of(sp.trace().begin(), sp.trace().end(), [](const std::string& line) {
        return line.starts_with("Load failed: scenes/nyrerne2.reel");
    }));
    // Still on view and frozen, as the step left it, and it takes taps and is heard again.
    EXPECT_EQ(sp.onView(), Views{"target:nyrerne1"});
    EXPECT_TRUE(frozen(onView));
    EXPECT_FALSE(shell.leavingScene());
    EXPECT_TRUE(sp.tap(film));
    // Clears earlier lines, so that the one found below can only come from the event sent next. It
    // shows the shell listens to this scene again.
    sp.trace().clear();
    onView->dispatchEvent(scene_events::kLeftArrowOn);
    EXPECT_TRUE(sp.traced("LEFT SHOW!"));

    // The child steps on past the missing scene.
    ASSERT_TRUE(sp.tap("rightBtn"));
    // The failed step kept its index of 1, so this one reaches 2. It did not turn the slots, so
    // nyrerne3 still goes into target2.
    EXPECT_EQ(shell.myUnderSceneArrayNum, 2);
    sp.tick(4);
    EXPECT_EQ(sp.onView(), Views{"target2:nyrerne3"});
}

TEST(ShellPlayer, AStepOutOfTheListLeavesTheFrozenSceneTakingTaps) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(1);
    sp.tick(3);
    Shell& shell = sp.shell();
    shell.endLeft();
    EXPECT_TRUE(sp.traced("no scene"));
    // Index -1 starts no load, so no scene counts as being left. The frozen scene therefore keeps
    // its taps, unlike during a step that loads.
    EXPECT_FALSE(shell.leavingScene());
    EXPECT_TRUE(sp.tap(*shell.slotScene(1)->childByName("film")));
}

}  // namespace
}  // namespace kidney
