// kidney-app's author options without a window: --scene drives the headless app into the
// scene as a child would, --watch notices written movie files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/package_watch.h"
#include "app/scene_jump.h"
#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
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
        kidney::registerAppClasses(player.classes(), runtime);
        ASSERT_EQ(player.startMain("shell.reel"), "");
        kidney::SceneJump jump(name, *place);
        int ticks = 0;
        while (!jump.advance(player) && ticks < 24 * 60) {
            player.tick();
            ++ticks;
        }
        auto& shell = dynamic_cast<kidney::Shell&>(*player.mainRoot());
        EXPECT_EQ(kidney::currentScene(shell), name);
        EXPECT_TRUE(kidney::sceneOnView(shell, name));
        EXPECT_EQ(static_cast<size_t>(shell.myUnderSceneArrayNum), place->position);
        EXPECT_LT(ticks, 24 * 10) << "took " << ticks << " ticks";
    }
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

    reel::FrameBuffer plain(player.stageWidth(), player.stageHeight());
    reel::PictureCache pictures;
    reel::Renderer(pictures).render(player, plain);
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
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "scenes");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write("shell.reel", "a");
    write("scenes/one.reel", "a");
    kidney::PackageWatch watch(dir);
    EXPECT_TRUE(watch.changed().empty());

    write("scenes/one.reel", "bb");
    write("scenes/two.reel", "a");
    write("scenes/notes.txt", "not a movie");
    EXPECT_TRUE(watch.changed().empty());  // settling
    EXPECT_EQ(watch.changed(), (std::vector<std::string>{"scenes/one.reel", "scenes/two.reel"}));
    EXPECT_TRUE(watch.changed().empty());

    std::filesystem::remove(dir / "shell.reel");
    watch.changed();
    EXPECT_EQ(watch.changed(), std::vector<std::string>{"shell.reel"});
}

}  // namespace
