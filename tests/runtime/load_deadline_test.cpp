// Where a person waits for a load (a window, a page), a load still under way past its deadline
// fails the way a broken file does, whatever its worker is still doing.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "runtime/core/player.h"
#include "runtime/movie/movie_reader.h"
#include "tests/runtime/movie_builder.h"
#include "tests/runtime/render_scene.h"
#include "tests/runtime/sound_test_files.h"

namespace reel {
namespace {

TEST(LoadDeadline, ALoadStillUnderWayPastItFailsAndItsWorkerIsLeftToFinish) {
    test::ScratchDir dir;
    test::MovieBuilder scene("x");
    const int root = scene.clip("root", 1);
    scene.place(root, scene.picture("pic", {0, 0, 10, 10}), "pic", 1, 1);
    Movie movie = *scene.build(root)->def;
    movie.assets["pictures/pic.svg"] =
        std::make_shared<const std::string>(test::filledRect(10, 10, "#ff0000"));
    ASSERT_EQ(writeMovieFile(movie, dir.path() / "scenes" / "x.reel"), "");

    // The load's pictures take as long as the test says: until `drawn` is set.
    std::promise<void> drawn;
    auto hooks = std::make_shared<PictureHooks>();
    hooks->firstFrames = [wait = drawn.get_future().share()](const std::shared_ptr<LoadedMovie>&) {
        wait.wait();
        return std::shared_future<void>{};
    };
    PlayerOptions options = interactiveOptions(dir.path());
    options.mixPerTick = true;
    options.loadDeadline = std::chrono::milliseconds(50);
    options.pictureHooks = hooks;
    std::vector<std::string> trace;
    options.trace = [&](const std::string& line) { trace.push_back(line); };
    Player player(options);
    test::MovieBuilder main("main");
    ASSERT_EQ(player.startMain(main.build(main.clip("root", 1))), "");

    LoadSlotPtr slot = player.newLoadSlot();
    bool completed = false, failed = false;
    slot->load(
        "scenes/x.reel?nf=1", [&] { completed = true; }, [&] { failed = true; });
    player.tick();
    EXPECT_FALSE(failed);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    player.tick();
    EXPECT_TRUE(failed);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(slot->loading());
    EXPECT_EQ(trace, std::vector<std::string>{
                         "Load failed: scenes/x.reel: not loaded after 50 ms (its pictures take "
                         "too long to draw here)"});
    // The worker finishes later; its movie never arrives.
    drawn.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    player.tick();
    EXPECT_FALSE(completed);
    // The window's and the page's loads have a deadline; repeatable runs have none.
    EXPECT_GT(interactiveOptions().loadDeadline.count(), 0);
    EXPECT_EQ(deterministicOptions().loadDeadline.count(), 0);
}

}  // namespace
}  // namespace reel
