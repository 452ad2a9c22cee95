// Taps, named events, sounds and loads through the player.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/player.h"
#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_builder.h"

namespace reel {
namespace {

// Records which handlers saw a tap, and on which current target.
class Recorder : public Clip {
  public:
    // Entries are appended in call order, so comparing the whole vector checks which handlers ran,
    // in what order and how often. It keeps growing until a test clears it.
    std::vector<std::string> seen;
    void onTap(const TapEvent& e) { seen.push_back("tap " + e.currentTarget->name()); }
    void onTagged(const TapEvent& e, const std::string& tag) {
        seen.push_back(tag + " " + e.currentTarget->name());
    }
    void onEvent(const Event& e) { seen.push_back("event " + e.name); }
};

// Stage: root (Recorder) holding a box clip with a button "knap" (100x100 at 100,100), and a
// clip "cover" with a picture over the button.
struct TapScene {
    Player player{deterministicOptions()};
    // Not owned: this points into the tree the player holds, so it must not be used once the
    // player is gone. It stays null until the constructor has started the movie.
    Recorder* root = nullptr;

    TapScene() {
        test::MovieBuilder b;
        int pic = b.picture("pic", {0, 0, 100, 100});
        int knap = b.button("knap", {0, 0, 100, 100});
        int cover = b.clip("cover", 1);
        // The picture gets an empty name, so tests reach it as the first child of the cover rather
        // than by name.
        b.place(cover, pic, "", 1, 1);
        int box = b.clip("box", 1);
        // The button is 100 wide and placed at 100,100 in a box that is itself placed without an
        // offset, so it spans 100 to 200 both ways, the same square as the cover. A tap at 150,150
        // is inside both; one at 10,10 is inside neither.
        b.place(box, knap, "knap", 1, 1, 100, 100);
        int r = b.clip("root", 1, "Recorder");
        b.place(r, box, "box", 1, 1);
        b.place(r, cover, "cover", 1, 1, 100, 100);
        // The class has to be known before startMain, because the root clip names it and the cast
        // below is unchecked: it relies on the root really having been made as a Recorder.
        player.classes().define<Recorder>("test::Recorder");
        EXPECT_EQ(player.startMain(b.build(r)), "");
        root = static_cast<Recorder*>(player.mainRoot().get());
    }
    DisplayObject& knap() { return *root->child<Container>("box")->childByName("knap"); }
    DisplayObject& cover() { return *root->childByName("cover"); }
};

TEST(Taps, RoutingThroughCoversHiddenObjectsAndBubbling) {
    struct Case {
        const char* what;
        bool coverTakesTaps;
        bool coverChildrenTakeTaps;
        bool knapVisible;
        const char* target;  // name of the expected target, "" for none / the root
        // Last and with a default, so that only the row that turns the picture off has to spell it
        // out.
        bool pictureTakesTaps = true;
    };
    // Rows two and three differ only in whether the cover's children may take taps, and both
    // expect the button: with the cover itself ignoring taps, its picture does not catch them on
    // its own. Row four is the reverse, a willing cover whose only drawing is switched off.
    const Case cases[] = {
        {"a cover that takes taps catches them", true, true, true, "cover"},
        {"a cover that ignores taps lets them through", false, false, true, "knap"},
        {"a cover whose own drawing ignores taps lets them through", false, true, true, "knap"},
        {"a picture set not to take taps lets them through", true, true, true, "knap", false},
        {"a hidden button takes none", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each row, so no flag set by one row reaches the next.
        TapScene s;
        s.cover().setTakesTaps(c.coverTakesTaps);
        s.cover().setChildrenTakeTaps(c.coverChildrenTakeTaps);
        s.knap().setVisible(c.knapVisible);
        static_cast<Container&>(s.cover()).children().front()->setTakesTaps(c.pictureTakesTaps);
        DisplayObject* t = s.player.tapAt(150, 150);
        // No target at all and a target without a name both compare as the empty string, so the
        // last row accepts either.
        EXPECT_EQ(t ? t->name() : std::string(), c.target);
    }
}

TEST(Taps, BubbleToTheRegisteringAncestorOnceEach) {
    TapScene s;
    s.cover().setTakesTaps(false);
    s.cover().setChildrenTakeTaps(false);
    Container& box = *s.root->child<Container>("box");
    // The root is the object whose method runs, while the button is where the handler sits. That
    // is why the recorded name is the button's and not the root's.
    s.knap().addTapHandler(s.root, &Recorder::onTap);
    box.addTapHandler(s.root, &Recorder::onTap);
    box.addTapHandler(s.root, &Recorder::onTap);  // twice changes nothing
    box.addTapHandler(s.root, &Recorder::onTagged, std::string("A"));
    box.addTapHandler(s.root, &Recorder::onTagged, std::string("B"));
    // The extra argument is part of what identifies a handler: tags A and B stand side by side on
    // the same method, and removing B leaves A in place.
    box.removeTapHandler(s.root, &Recorder::onTagged, "B");
    box.removeTapHandler(s.root, &Recorder::onTagged, "C");  // not there: nothing
    s.player.tapAt(150, 150);
    // The button comes first, then the box with its handlers in the order they were added. The
    // repeated one appears once and B is gone.
    EXPECT_EQ(s.root->seen, (std::vector<std::string>{"tap knap", "tap box", "A box"}));
    s.root->seen.clear();
    s.player.tapAt(10, 10);  // nothing there
    EXPECT_TRUE(s.root->seen.empty());
}

TEST(Events, DeliveredSynchronouslyOnlyOnTheObjectDispatchedOn) {
    TapScene s;
    Container& box = *s.root->child<Container>("box");
    s.root->addEventListener("go", s.root, &Recorder::onEvent);
    s.root->addEventListener("go", s.root, &Recorder::onEvent);
    box.dispatchEvent("go");      // other object: nobody hears it
    s.root->dispatchEvent("Go");  // names compare exactly
    EXPECT_TRUE(s.root->seen.empty());
    s.root->dispatchEvent("go");
    EXPECT_EQ(s.root->seen, (std::vector<std::string>{"event go"}));
    s.root->removeEventListener("go", s.root, &Recorder::onEvent);
    s.root->dispatchEvent("go");
    // The list was not cleared after the earlier dispatch, so a size still at one means the
    // removed listener heard nothing. One removal was enough although it had been added twice.
    EXPECT_EQ(s.root->seen.size(), 1u);
}

// Root holding "outer" (volume set by tests) holding "inner" whose frame 1 carries a frame
// sound; inner is placed on root frames 1..5 only.
struct SoundScene {
    Player player{deterministicOptions()};
    SoundScene() {
        test::MovieBuilder b;
        b.sound("tone", 10);
        b.sound("hej", 0.5);
        int inner = b.clip("inner", 100);
        b.frameSound(inner, 1, "tone");
        int outer = b.clip("outer", 100);
        b.place(outer, inner, "inner", 1, 100);
        int root = b.clip("root", 10);
        // It is outer that is limited to root frames 1 to 5, and inner goes along with it. The
        // root has 10 frames, so from frame 6 on neither is there.
        b.place(root, outer, "outer", 1, 5);
        EXPECT_EQ(player.startMain(b.build(root)), "");
    }
    // Looked up afresh on each call, so this and inner() are only for use while the root is on a
    // frame that holds outer.
    Clip& outer() { return *player.mainRoot()->child<Clip>("outer"); }
    Clip& inner() { return *outer().child<Clip>("inner"); }
    std::vector<std::string> sounding() {
        std::vector<std::string> out;
        for (const auto& v : player.sounding()) {
            // std::to_string gives six decimals and the cut keeps two without rounding: 0.25
            // becomes "0.250000" and then "0.25". This works for gains below 10.
            out.push_back(v.name + "@" + std::to_string(v.gain).substr(0, 4));
        }
        return out;
    }
};

TEST(Sounds, GainIsTheProductOfNestedVolumesAppliedLive) {
    SoundScene s;
    EXPECT_EQ(s.sounding(), (std::vector<std::string>{"tone@1.00"}));
    s.outer().setVolume(0.5);
    s.inner().setVolume(0.5);
    // 0.5 times 0.5 is 0.25, read with no tick in between, so a volume change reaches a sound that
    // is already playing.
    EXPECT_EQ(s.sounding(), (std::vector<std::string>{"tone@0.25"}));
    // Silence is not the end of a sound: at gain 0 it is still listed.
    s.player.mainRoot()->setVolume(0);
    EXPECT_EQ(s.sounding(), (std::vector<std::string>{"tone@0.00"}));
    SoundPtr hej = s.player.makeSound(*s.player.mainRoot(), "hej");
    ASSERT_NE(hej, nullptr);
    EXPECT_EQ(s.player.makeSound(*s.player.mainRoot(), "nope"), nullptr);
    hej->play();  // library sounds play at volume 1, whatever the clips say
    EXPECT_EQ(s.sounding(), (std::vector<std::string>{"tone@0.00", "hej@1.00"}));
    // Twelve ticks would come to just 0.5 s, the length of the short sound; the thirteenth goes
    // past it.
    for (int i = 0; i < 13; ++i) {
        s.player.tick();  // 0.54 s: the short one has ended
    }
    EXPECT_EQ(s.sounding(), (std::vector<std::string>{"tone@0.00"}));
}

TEST(Sounds, AFrameSoundEndsWhenItsClipStopsOrLeavesAndStopAllEndsEverything) {
    {
        SoundScene s;
        s.inner().stop();
        EXPECT_TRUE(s.sounding().empty());
    }
    {
        SoundScene s;
        s.outer().stop();  // a containing clip stopping does not end it
        EXPECT_EQ(s.sounding().size(), 1u);
        s.player.mainRoot()->gotoAndStop(6);  // outer leaves the display list
        EXPECT_TRUE(s.sounding().empty());
    }
    {
        SoundScene s;
        s.player.makeSound(*s.player.mainRoot(), "hej")->play();
        s.player.stopAllSounds();
        EXPECT_TRUE(s.sounding().empty());
    }
}

class LoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder name because every test here writes the same file
        // names.
        dir = std::filesystem::temp_directory_path() /
              ("reel_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        for (const char* name : {"one", "two"}) {
            test::MovieBuilder b(name);
            int r = b.clip("root", 3);
            // An empty string means success. A fatal failure in SetUp also keeps the test body
            // from running.
            ASSERT_EQ(
                writeMovieFile(*b.build(r)->def, dir / "scenes" / (std::string(name) + ".reel")),
                "");
        }
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before any load looks for it.
        std::ofstream(dir / "scenes" / "bad.reel") << "not a movie";
        test::MovieBuilder main("main");
        int r = main.clip("root", 1);
        options.packageDir = dir;
        options.trace = [this](const std::string& line) { trace.push_back(line); };
        player = std::make_unique<Player>(options);
        ASSERT_EQ(player->startMain(main.build(r)), "");
    }
    void TearDown() override {
        // The player goes before the folder its loads read from, and before the trace list its
        // callback writes to.
        player.reset();
        std::filesystem::remove_all(dir);
    }
    std::string nameOf(const LoadSlot& slot) {
        return slot.content() ? slot.content()->movie()->def->name : "";
    }

    std::filesystem::path dir;
    PlayerOptions options;
    std::vector<std::string> trace;
    std::unique_ptr<Player> player;
};

TEST_F(LoadTest, CompletesOnTheTickAfterItStartsIgnoringTheQuery) {
    auto slot = player->newLoadSlot();
    int completions = 0;
    slot->load("scenes/one.reel?nf=1234", [&] { ++completions; });
    // The callback does not run inside load(), even for a small local file; it waits for a tick.
    EXPECT_EQ(completions, 0);
    player->tick();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nameOf(*slot), "one");
    EXPECT_EQ(slot->content()->currentFrame(), 1);
}

TEST_F(LoadTest, ASecondLoadReplacesTheFirstAndADroppedSlotNeverCompletes) {
    auto slot = player->newLoadSlot();
    std::vector<std::string> done;
    slot->load("scenes/one.reel", [&] { done.push_back("one"); });
    slot->load("scenes/two.reel", [&] { done.push_back("two"); });
    auto dropped = player->newLoadSlot();
    dropped->load("scenes/one.reel", [&] { done.push_back("dropped"); });
    dropped.reset();
    player->tick();
    // A second tick gives a late or repeated completion the chance to show.
    player->tick();
    EXPECT_EQ(done, (std::vector<std::string>{"two"}));
    EXPECT_EQ(nameOf(*slot), "two");
}

TEST_F(LoadTest, FailedLoadsWriteOneLineAndNeverComplete) {
    // A missing file, one that does not parse, and three addresses that lead out of the package
    // folder. In the last, the first ".." only returns to the folder and the second climbs above
    // it.
    for (const char* address : {"scenes/missing.reel", "scenes/bad.reel", "../outside.reel",
                                "/etc/passwd", "scenes/../../x.reel"}) {
        SCOPED_TRACE(address);
        trace.clear();
        auto slot = player->newLoadSlot();
        bool completed = false;
        size_t linesAtFailure = 0;
        int failures = 0;
        slot->load(
            address, [&] { completed = true; },
            [&] {
                ++failures;
                // Noting the length here checks the order: a count of 1 means the line was already
                // written when the failure callback ran.
                linesAtFailure = trace.size();
            });
        player->tick();
        player->tick();
        EXPECT_FALSE(completed);
        ASSERT_EQ(trace.size(), 1u);
        EXPECT_NE(trace[0].find("Load failed"), std::string::npos) << trace[0];
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(linesAtFailure, 1u);
    }
    // A replaced load fails unheard; only the one under way tells.
    auto slot = player->newLoadSlot();
    int failures = 0;
    slot->load(
        "scenes/missing.reel", [] {}, [&] { ++failures; });
    // Adding 10 rather than 1 tells the two callbacks apart should the final check fail: 1 is the
    // replaced load, 10 the current one, 11 both.
    slot->load(
        "scenes/two.reel", [] {}, [&] { failures += 10; });
    player->tick();
    EXPECT_EQ(failures, 0);
}

// A file past the size limit is refused by its size alone: a sparse terabyte would take the
// machine's memory if it were read.
TEST_F(LoadTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    std::filesystem::path huge = dir / "scenes" / "huge.reel";
    std::ofstream(huge).close();
    // resize_file needs an existing file, hence the empty one made first. The ull suffix matters,
    // since shifting a plain int by 40 is undefined.
    std::filesystem::resize_file(huge, 1ull << 40);
    auto slot = player->newLoadSlot();
    slot->load("scenes/huge.reel", [] {});
    player->tick();
    EXPECT_EQ(trace, (std::vector<std::string>{
                         "Load failed: scenes/huge.reel: the file is larger than 256 MiB"}));
    // The main movie is held to the same limit, but its error is returned to the caller, without
    // the "Load failed" prefix of the trace line.
    EXPECT_EQ(player->startMain("scenes/huge.reel"),
              "scenes/huge.reel: the file is larger than 256 MiB");
}

TEST_F(LoadTest, LoadsOnAWorkerCompleteAtTheirTickWhateverTheSpeed) {
    // The fixture's player was built before these changes, so the test makes its own from the
    // altered options.
    options.loadThreads = true;
    options.loadTicks = 3;
    Player threaded(options);
    test::MovieBuilder main("main");
    ASSERT_EQ(threaded.startMain(main.build(main.clip("root", 1))), "");
    auto slot = threaded.newLoadSlot();
    int completions = 0;
    slot->load("scenes/two.reel", [&] { ++completions; });
    threaded.tick();
    threaded.tick();
    // Ready on its worker, it still waits for its tick (and says so to a page that waits).
    for (int i = 0; i < 1000 && threaded.readyLoads() == 0; ++i) {
        // Waits up to 1000 times 10 ms, about ten seconds, for the worker. The loop does not tick,
        // so the player stays at two of its three ticks however long the reading takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(threaded.readyLoads(), 1u);
    // A load that is ready still counts as pending until its tick delivers it, so both counts are
    // 1 here and both drop to 0 after the third tick.
    EXPECT_EQ(threaded.pendingLoads(), 1u);
    EXPECT_EQ(completions, 0);
    threaded.tick();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(threaded.pendingLoads(), 0u);
    EXPECT_EQ(threaded.readyLoads(), 0u);
}

}  // namespace
}  // namespace reel
