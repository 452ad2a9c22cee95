// kidney-app's author options without a window: --scene drives the headless app into the
// scene as a child would, --watch notices written movie files and changed sources, rebuilds the
// package in the background and brings the reloaded scene back to its frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/package_watch.h"
#include "app/scene_frames.h"
#include "app/scene_jump.h"
#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
#include "runtime/display/clip.h"
#include "runtime/render/renderer.h"
#include "runtime/render/tap_overlay.h"
#include "shell/app_classes.h"
#include "shell/shell.h"

namespace {

const std::filesystem::path kPackage = KIDNEY_PACKAGE_DIR;

TEST(SceneJump, OpensEachKindOfSceneAsItsTopicWouldBeSteppedTo) {
    if (!std::filesystem::exists(kPackage / "shell.reel")) {
        GTEST_SKIP() << "no package at " << kPackage;
    }
    // A first scene, a scene deep in its topic (after films that hand over by themselves) and
    // the last scene of the last topic.
    for (const char* name : {"nyrerne1", "hdialyse4", "ny_nyre6"}) {
        SCOPED_TRACE(name);
        std::optional<kidney::ScenePlace> place = kidney::findScene(name);
        ASSERT_TRUE(place);
        reel::PlayerOptions po = reel::deterministicOptions(kPackage);
        po.trace = [](const std::string&) {};
        reel::Player player(std::move(po));
        reel::HeadlessAppRuntime runtime;
        // The app's classes are registered before the movie starts, since the root that the test
        // later casts to kidney::Shell is made while the player starts and runs.
        kidney::registerAppClasses(player.classes(), runtime);
        ASSERT_EQ(player.startMain("shell.reel"), "");
        kidney::SceneJump jump(name, *place);
        int ticks = 0;
        // advance() gets its turn before each tick and ends the loop by returning true. The cap of
        // 24 * 60 = 1440 ticks, a minute of movie time, keeps a jump that never arrives from
        // hanging the test; the checks below then fail instead.
        while (!jump.advance(player) && ticks < 24 * 60) {
            player.tick();
            ++ticks;
        }
        // A cast to a reference throws std::bad_cast when the root is of another class, so the
        // test fails here and no null pointer is carried on.
        auto& shell = dynamic_cast<kidney::Shell&>(*player.mainRoot());
        EXPECT_EQ(kidney::currentScene(shell), name);
        EXPECT_TRUE(kidney::sceneOnView(shell, name));
        // The name and the picture do not show which place in its topic the shell believes it is
        // at, so that is compared with the place findScene gave.
        EXPECT_EQ(static_cast<size_t>(shell.myUnderSceneArrayNum), place->position);
        // Tighter than the loop's cap: a jump that takes 240 ticks or more, ten seconds of movie
        // time, fails even though it arrived.
        EXPECT_LT(ticks, 24 * 10) << "took " << ticks << " ticks";
    }
    // An unknown name gives an empty optional, which is why a found place is asserted before it is
    // dereferenced.
    EXPECT_FALSE(kidney::findScene("no_such_scene"));
}

TEST(TapOverlay, MarksTheTapAreasAndLeavesTheRestOfThePicture) {
    if (!std::filesystem::exists(kPackage / "shell.reel")) {
        GTEST_SKIP() << "no package at " << kPackage;
    }
    reel::PlayerOptions po = reel::deterministicOptions(kPackage);
    po.trace = [](const std::string&) {};
    reel::Player player(std::move(po));
    reel::HeadlessAppRuntime runtime;
    kidney::registerAppClasses(player.classes(), runtime);
    ASSERT_EQ(player.startMain("shell.reel"), "");
    player.tick();  // the title screen, its start button taking taps

    // The frame is exactly as large as the stage, so stage coordinates serve as pixel coordinates
    // in the checks below without any scaling.
    reel::FrameBuffer plain(player.stageWidth(), player.stageHeight());
    reel::PictureCache pictures;
    reel::Renderer(pictures).render(player, plain);
    // Copied after rendering and before the overlay is drawn, so any difference between the two
    // frames comes from drawTapAreas alone.
    reel::FrameBuffer marked = plain.copy();
    reel::drawTapAreas(player.stage(), marked,
                       reel::StageMapping::fit(player.stageWidth(), player.stageHeight(),
                                               marked.width(), marked.height()));
    reel::DisplayObject* start = player.mainRoot()->childByName("start_btn");
    ASSERT_TRUE(start);
    reel::Rect r = start->stageBounds();
    const int cx = static_cast<int>(r.x + r.width / 2), cy = static_cast<int>(r.y + r.height / 2);
    EXPECT_NE(marked.pixel(cx, cy), plain.pixel(cx, cy)) << "the start button is not marked";
    // Far from every tap area of the title screen: the bottom left corner.
    EXPECT_EQ(marked.pixel(2, player.stageHeight() - 3), plain.pixel(2, player.stageHeight() - 3));
}

TEST(PackageWatch, ReportsAWrittenAddedOrRemovedMovieOnceItHasSettled) {
    const std::filesystem::path dir =
        std::filesystem::path(REEL_BINARY_DIR) / "tests" / "package-watch";
    // Files left by an earlier run would be part of the watch's starting state and spoil the lists
    // expected below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    auto write = [&](const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text has reached
        // the file before the next call to changed().
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write("shell.reel", "a");
    write("scenes/one.reel", "a");
    // Made after the first two files exist: they are its starting point, and the first call has
    // nothing to report.
    kidney::PackageWatch watch(dir);
    EXPECT_TRUE(watch.changed().empty());

    // The new text is longer than the old, so the file's size differs even if its time stamp is
    // too coarse to tell the two writes apart.
    write("scenes/one.reel", "bb");
    write("scenes/two.reel", "a");
    write("scenes/notes.txt", "not a movie");
    EXPECT_TRUE(watch.changed().empty());  // settling
    // The second look finds the files as the first one did and reports them: paths relative to the
    // watched directory, the rewritten and the added movie alike, and no notes.txt. A change is
    // reported once, so the call after this gives nothing.
    EXPECT_EQ(watch.changed(), (std::vector<std::string>{"scenes/one.reel", "scenes/two.reel"}));
    EXPECT_TRUE(watch.changed().empty());

    std::filesystem::remove(dir / "shell.reel");
    // A removal has to settle as well: this call sees it first and its result is dropped, the next
    // one reports it.
    watch.changed();
    EXPECT_EQ(watch.changed(), std::vector<std::string>{"shell.reel"});
}

TEST(SourceWatch, ReportsEveryChangedSourceButHiddenFilesAndCaches) {
    const std::filesystem::path dir =
        std::filesystem::path(REEL_BINARY_DIR) / "tests" / "source-watch";
    std::filesystem::remove_all(dir);
    for (const char* sub : {"art", "content/story", "content/__pycache__", ".git"}) {
        std::filesystem::create_directories(dir / sub);
    }
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    // Written before the watch is made, so that writing it again below counts as a change and not
    // as a new file.
    write("content/story/topic1.py", "a");
    kidney::SourceWatch watch(dir);
    write("art/person_kiro.svg", "<svg/>");
    write("content/story/topic1.py", "bb");
    // This file and the next two must stay out of the report: one lies in a cache directory, one
    // in a hidden directory, and one is itself hidden by its leading dot.
    write("content/__pycache__/topic1.pyc", "x");
    write(".git/index", "x");
    write("art/.person_kiro.svg.swp", "x");
    watch.changed();  // settling
    EXPECT_EQ(watch.changed(),
              (std::vector<std::string>{"art/person_kiro.svg", "content/story/topic1.py"}));
}

TEST(BackgroundBuild, SaysWhetherItWorkedAndWhatWentWrong) {
    const std::filesystem::path log =
        std::filesystem::path(REEL_BINARY_DIR) / "tests" / "background-build" / "watch.log";
    auto run = [&](std::vector<std::string> command) {
        kidney::BackgroundBuild build(std::move(command), log);
        EXPECT_TRUE(build.start());
        kidney::BackgroundBuild::State state = kidney::BackgroundBuild::State::Running;
        // Polls for up to 1000 * 10 ms, about ten seconds. A build still running after that leaves
        // the state at Running, which the callers' checks then reject.
        for (int i = 0; i < 1000 && state == kidney::BackgroundBuild::State::Running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state = build.poll();
        }
        // The result is handed out by one poll only; the next finds the build idle again. faults()
        // can still be read after that.
        EXPECT_EQ(build.poll(), kidney::BackgroundBuild::State::Idle);
        return std::make_pair(state, build.faults());
    };
    auto [ok, quiet] = run({"sh", "-c", "echo content: 30 movies, all fine"});
    EXPECT_EQ(ok, kidney::BackgroundBuild::State::Succeeded);
    // Of the four lines printed, the build's progress, the summary and make's own error are left
    // out of the faults; the line naming the file and its problem stays. The exit status of 1
    // makes the state Failed.
    auto [failed, faults] =
        run({"sh", "-c",
             "echo '[ 50%] Building the app package'; echo 'content: 30 movies, ...'; "
             "echo 'content: assets/art/x.svg: no licence declared; add a line'; "
             "echo 'make[2]: *** [app_package] Error 1'; exit 1"});
    EXPECT_EQ(failed, kidney::BackgroundBuild::State::Failed);
    EXPECT_EQ(faults, std::vector<std::string>{
                          "content: assets/art/x.svg: no licence declared; add a line"});
    kidney::BackgroundBuild missing({"no-such-program-here"}, log);
    // A program that cannot be started is told by start() itself, with the system's reason in
    // fault(), so there is nothing to poll for.
    EXPECT_FALSE(missing.start());
    EXPECT_EQ(missing.fault(), "cannot run no-such-program-here: No such file or directory");
}

TEST(SceneFrames, AReloadedSceneComesBackAtTheFramesItWasAt) {
    if (!std::filesystem::exists(kPackage / "shell.reel")) {
        GTEST_SKIP() << "no package at " << kPackage;
    }
    reel::PlayerOptions po = reel::deterministicOptions(kPackage);
    po.trace = [](const std::string&) {};
    reel::Player player(std::move(po));
    reel::HeadlessAppRuntime runtime;
    kidney::registerAppClasses(player.classes(), runtime);
    ASSERT_EQ(player.startMain("shell.reel"), "");
    kidney::SceneJump jump("hdialyse3", *kidney::findScene("hdialyse3"));
    for (int i = 0; i < 24 * 60 && !jump.advance(player); ++i) {
        player.tick();
    }
    auto& shell = dynamic_cast<kidney::Shell&>(*player.mainRoot());
    // 400 ticks take the scene more than 16 seconds on, so that clips which merely started afresh
    // would be unlikely to match the frames noted next.
    for (int i = 0; i < 400; ++i) {
        player.tick();
    }
    auto frames = [&] {  // every named clip of the scene on view, by instance name
        std::map<std::string, int> out;
        // Both boxes are read, so the result does not depend on which of them holds the scene.
        // Clips that share a name share one entry, the last one read.
        for (const char* box : {"target", "target2"}) {
            for (const auto& root : shell.childByName(box)->asContainer()->children()) {
                for (const auto& child : root->asContainer()->children()) {
                    if (child->asClip() && !child->name().empty()) {
                        out[child->name()] = child->asClip()->currentFrame();
                    }
                }
            }
        }
        return out;
    };
    const std::map<std::string, int> before = frames();
    // With no clips noted, the comparison at the end would loop over nothing and pass.
    ASSERT_FALSE(before.empty());

    // The frames must be kept while the scene is still open; the next line closes it.
    kidney::SceneFrames kept = kidney::SceneFrames::keep(shell, "hdialyse3");
    shell.closeFunction2();  // reloaded as --watch does
    std::string note;
    int ticks = 0;
    // restore() is tried before each tick until it returns true, and the note it fills in is
    // checked below. The cap is 240 ticks, but a good run has to finish in under 48.
    while (!kept.restore(shell, note) && ticks < 24 * 10) {
        player.tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 24 * 2);
    EXPECT_NE(note.find("hdialyse3 is back where it was"), std::string::npos) << note;
    const std::map<std::string, int> after = frames();
    for (const auto& [name, frame] : before) {
        // A clip missing after the reload counts as -1, so it fails under its own name instead of
        // at() throwing.
        EXPECT_EQ(after.count(name) ? after.at(name) : -1, frame) << name;
    }
}

}  // namespace
