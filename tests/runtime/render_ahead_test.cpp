// Work done ahead of the frames: a load rasterises its first frame at the output's scale and
// hands its next frames' to a worker, the playing timelines' next second goes to a worker, the
// resident movie's rasters outlive a full cache, a resize draws the old rasters until the new ones
// are made, and a frame in which nothing changed is recognised. None of it changes a pixel once the
// work is done.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

#include "runtime/load/worker_pool.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/raster_ahead.h"
#include "tests/runtime/render_scene.h"

namespace reel {
namespace {

const std::string kRed = test::filledRect(100, 100, "#ff0000");
const std::string kBlue = test::filledRect(100, 100, "#0000ff");
const std::string kGreen = test::filledRect(100, 100, "#00ff00");
const std::string kYellow = test::filledRect(100, 100, "#ffff00");

// `b`'s movie loaded where a window draws from `cache` at an output scale of 2.
LoadedMoviePtr loadedForAWindow(test::MovieBuilder& b, int root,
                                const std::map<std::string, std::string>& svgs,
                                PictureCache& cache) {
    cache.setOutputScale(2);
    LoadedMoviePtr movie = test::prepared(b, root, svgs, loadHooks(cache));
    cache.setOutputScale(0);
    return movie;
}

// Root (80 frames), the main movie (resident) in the test: "a" from frame 1; a clip "inner" holding
// "b" at twice the size, from frame 1; "late" from frame 60, beyond the first frames; "hidden" from
// frame 1, not visible. Loaded for a window that draws from `window`, when given.
LoadedMoviePtr aheadMovie(PictureCache* window = nullptr) {
    test::MovieBuilder b;
    int a = b.picture("a", {0, 0, 100, 100});
    int bp = b.picture("b", {0, 0, 100, 100});
    int late = b.picture("late", {0, 0, 100, 100});
    int hidden = b.picture("hidden", {0, 0, 100, 100});
    int page = b.picture("page", {0, 0, 1024, 768});
    int inner = b.clip("inner", 1);
    b.place(inner, bp, "b", 1, 1, 0, 0).keys[0].scaleX = 2;
    int root = b.clip("root", 80);
    b.place(root, a, "a", 1, 80, 10, 10);
    b.place(root, inner, "inner", 1, 80, 300, 10);
    b.place(root, late, "late", 60, 80, 600, 10);
    b.place(root, hidden, "hidden", 1, 80, 10, 300).visible = false;
    b.place(root, page, "page", 1, 80).visible = false;
    const std::map<std::string, std::string> svgs = {
        {"a", kRed}, {"b", kBlue}, {"late", kGreen}, {"hidden", kYellow}, {"page", kRed}};
    return window ? loadedForAWindow(b, root, svgs, *window) : test::prepared(b, root, svgs);
}

bool samePixels(const FrameBuffer& x, const FrameBuffer& y) {
    return x.width() == y.width() && x.height() == y.height() && x.stride() == y.stride() &&
           std::memcmp(x.words(), y.words(), static_cast<size_t>(x.stride()) * x.height()) == 0;
}

TEST(RenderAhead, LoadRasterisesTheFirstFramesAndPlayingLooksAhead) {
    PictureCache cache;
    // The main movie here stands for a scene: none of its pictures made ahead as the shell's.
    cache.setResidentAhead(false);
    const uint64_t before = cache.stats().rasterised;
    LoadedMoviePtr movie = aheadMovie(&cache);
    // "a" and "b" at the output's scale by the load, then the small hidden one (a tap may show
    // it) on the picture worker; not "late", not the hidden page.
    EXPECT_LE(cache.stats().rasterised - before, 3u);
    ASSERT_TRUE(movie->picturesAhead.valid());
    movie->picturesAhead.wait();
    EXPECT_EQ(cache.stats().rasterised - before, 3u);

    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(movie), "");
    Renderer renderer(cache);
    renderer.setWorkAhead(true);
    FrameBuffer frame(2048, 1536);
    renderer.render(player, frame);
    renderer.waitForWorkAhead();
    EXPECT_EQ(cache.stats().rasterised - before, 3u) << "the first frame rasterised";
    // "late", once it is within two seconds.
    for (int tick = 0; tick < 12; ++tick) {
        player.tick();
        renderer.render(player, frame);
    }
    renderer.waitForWorkAhead();
    EXPECT_EQ(cache.stats().rasterised - before, 4u);
    const uint64_t ahead = cache.stats().rasterised;
    for (int tick = 0; tick < 50; ++tick) {
        player.tick();
        renderer.render(player, frame);
    }
    EXPECT_EQ(cache.stats().rasterised, ahead) << "the frame that placed 'late' rasterised";

    // Drawn from rasters made ahead or not, the frame is the same.
    PictureCache fresh;
    FrameBuffer plain = test::renderFrame(player, fresh, 2048, 1536);
    EXPECT_TRUE(samePixels(frame, plain));
}

TEST(RenderAhead, EveryScaleAPictureGrowsThroughInItsFirstFramesIsMadeAfterTheLoad) {
    // "pop" grows from half its size to a little over its own and back over frames 1..8, on the
    // root and inside a clip that does the same.
    test::MovieBuilder b;
    int pop = b.picture("pop", {0, 0, 100, 100});
    auto grow = [](Placement& p) {
        p.keys = {Keyframe{1, 0, 0, 0.5, 0.5, 0, 1, true}, Keyframe{6, 0, 0, 1.1, 1.1, 0, 1, true},
                  Keyframe{8, 0, 0, 1, 1}};
    };
    int inner = b.clip("inner", 12);
    grow(b.place(inner, pop, "pop", 1, 12));
    int root = b.clip("root", 12);
    grow(b.place(root, pop, "pop", 1, 12));
    grow(b.place(root, inner, "inner", 1, 12));
    PictureCache cache;
    LoadedMoviePtr movie = loadedForAWindow(b, root, {{"pop", kRed}}, cache);
    // The first frame's scales by the load, the rest on the picture worker just after.
    ASSERT_TRUE(movie->picturesAhead.valid());
    movie->picturesAhead.wait();
    const uint64_t loaded = cache.stats().rasterised;
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(movie), "");
    Renderer renderer(cache);
    FrameBuffer frame(2048, 1536);
    for (int tick = 0; tick < 12; ++tick) {
        renderer.render(player, frame);
        player.tick();
    }
    EXPECT_EQ(cache.stats().rasterised, loaded) << "a frame rasterised a scale of the growth";
}

// Root (1 frame): "grow" plays a picture that doubles in size over frames 1..20; "waits" stops on
// its frame 1 and shows "bubble" from its frame 3 once played; "jumper" plays and shows "far" from
// its frame 60; "stopper" stops on its frame 5 and would show "beyond" from its frame 10.
struct PlayingAhead {
    LoadedMoviePtr movie;
    int grown = 0, bubble = 0, far = 0, beyond = 0;
};

PlayingAhead playingMovie() {
    test::MovieBuilder b;
    PlayingAhead out;
    out.grown = b.picture("grown", {0, 0, 100, 100});
    out.bubble = b.picture("bubble", {0, 0, 100, 100});
    out.far = b.picture("far", {0, 0, 100, 100});
    out.beyond = b.picture("beyond", {0, 0, 100, 100});
    int grow = b.clip("grow", 30);
    Placement& tween = b.place(grow, out.grown, "g", 1, 30);
    tween.keys[0].tween = true;
    Keyframe big = tween.keys[0];
    big.frame = 20;
    big.scaleX = big.scaleY = 2;
    big.tween = false;
    tween.keys.push_back(big);
    int waits = b.clip("waits", 30);
    b.action(waits, 1, FrameActionKind::Stop);
    b.place(waits, out.bubble, "b", 3, 30);
    int jumper = b.clip("jumper", 100);
    b.place(jumper, out.far, "f", 60, 100);
    int stopper = b.clip("stopper", 40);
    b.action(stopper, 5, FrameActionKind::Stop);
    b.place(stopper, out.beyond, "x", 10, 40);
    int root = b.clip("root", 1);
    b.place(root, grow, "grow", 1, 1);
    b.place(root, waits, "waits", 1, 1, 200, 0);
    b.place(root, jumper, "jumper", 1, 1, 400, 0);
    b.place(root, stopper, "stopper", 1, 1, 600, 0);
    out.movie = test::prepared(b, root,
                               {{"grown", kRed},
                                {"bubble", kBlue},
                                {"far", kGreen},
                                {"beyond", test::filledRect(100, 100, "#ffff00")}});
    return out;
}

TEST(RenderAhead, LooksAheadThroughTweensJumpsAndClipsThatWaitForATap) {
    for (const bool tapTarget : {true, false}) {
        SCOPED_TRACE(tapTarget ? "waits for a tap" : "merely stopped");
        const PlayingAhead m = playingMovie();
        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(m.movie), "");
        Clip& waits = *player.mainRoot()->child<Clip>("waits");
        waits.setPlaysOnTap(tapTarget);
        PictureCache cache;
        cache.setResidentAhead(false);  // the main movie's every picture would be made anyway
        // Whether the picture at `scale` (stage units) was made before it was asked for here.
        auto made = [&](int symbol, double scale) {
            const uint64_t before = cache.stats().rasterised;
            cache.raster(m.movie, m.movie->def->symbols[static_cast<size_t>(symbol)], scale, scale);
            return cache.stats().rasterised == before;
        };
        Renderer renderer(cache);
        renderer.setWorkAhead(true);
        FrameBuffer frame(1024, 768);
        renderer.render(player, frame);
        renderer.waitForWorkAhead();
        // Every step of the tween within the next second, not only the scale it starts at.
        for (int f = 2; f <= 20; ++f) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(made(m.grown, quantiseScale(1 + (f - 1) / 19.0)));
        }
        EXPECT_EQ(made(m.bubble, 1), tapTarget);

        // A jump is looked at in the frame it shows in, not a few frames later.
        player.mainRoot()->child<Clip>("jumper")->gotoAndPlay(50);
        player.tick();
        renderer.render(player, frame);
        renderer.waitForWorkAhead();
        EXPECT_TRUE(made(m.far, 1));
        // A timeline's own stop ends what it will show.
        for (int tick = 0; tick < 30; ++tick) {
            player.tick();
            renderer.render(player, frame);
        }
        renderer.waitForWorkAhead();
        EXPECT_FALSE(made(m.beyond, 1));
    }
}

TEST(RenderAhead, LoadKeepsItsFirstFrameWhenItsLaterFramesFillTheCache) {
    // At the output's scale of 2 "zoom" makes some 60 MiB of rasters as it grows over the first
    // frames, more than the cache holds beside the full-stage "backdrop" it was given first.
    test::MovieBuilder b;
    int backdrop = b.picture("backdrop", {0, 0, 1024, 768});
    int zoom = b.picture("zoom", {0, 0, 640, 480});
    int root = b.clip("root", 12);
    b.place(root, backdrop, "backdrop", 1, 12);
    b.place(root, zoom, "zoom", 1, 12).keys = {Keyframe{1, 0, 0, 1, 1, 0, 1, true},
                                               Keyframe{12, 0, 0, 1.6, 1.6}};
    PictureCache cache;
    LoadedMoviePtr movie = loadedForAWindow(b, root, {{"backdrop", kBlue}, {"zoom", kRed}}, cache);
    ASSERT_TRUE(movie->picturesAhead.valid());
    movie->picturesAhead.wait();
    const uint64_t loaded = cache.stats().rasterised;
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(movie), "");
    Renderer renderer(cache);
    FrameBuffer frame(2048, 1536);
    renderer.render(player, frame);
    EXPECT_EQ(cache.stats().rasterised, loaded) << "the first frame rasterised";
}

TEST(RenderAhead, ResidentMovieKeepsItsRastersWhenTheCacheIsFull) {
    PictureCacheLimits limits;
    limits.rasterBytes = 1;  // every new raster pushes the older ones out
    PictureCache cache(limits);
    test::MovieBuilder shellBuilder("shell"), sceneBuilder("scene");
    int s = shellBuilder.picture("s", {0, 0, 100, 100});
    int x = sceneBuilder.picture("x", {0, 0, 100, 100});
    int y = sceneBuilder.picture("y", {0, 0, 100, 100});
    LoadedMoviePtr shell =
        test::prepared(shellBuilder, shellBuilder.clip("root", 1), {{"s", kRed}});
    LoadedMoviePtr scene =
        test::prepared(sceneBuilder, sceneBuilder.clip("root", 1), {{"x", kBlue}, {"y", kGreen}});
    const Symbol& shellPicture = shell->def->symbols[static_cast<size_t>(s)];
    const Symbol& first = scene->def->symbols[static_cast<size_t>(x)];
    const Symbol& second = scene->def->symbols[static_cast<size_t>(y)];

    cache.setResident(shell);
    ASSERT_TRUE(cache.raster(shell, shellPicture, 1, 1));
    ASSERT_TRUE(cache.raster(scene, first, 1, 1));
    ASSERT_TRUE(cache.raster(scene, second, 1, 1));
    const uint64_t made = cache.stats().rasterised;
    cache.raster(shell, shellPicture, 1, 1);
    EXPECT_EQ(cache.stats().rasterised, made) << "the resident picture was made again";
    cache.raster(scene, first, 1, 1);
    EXPECT_EQ(cache.stats().rasterised, made + 1) << "the scene's picture was kept over budget";
}

TEST(RenderAhead, ResidentMoviesScreensAreRasterisedAheadOnceAScaleIsKnown) {
    // A shell: "title" on frame 1, with a hidden "page" its taps would show; "menu" (the whole
    // stage) on frame 2; from frame 3 a hidden "dark" layer (shown by code) and a clip whose
    // "fade" comes at its frame 8.
    test::MovieBuilder b("shell");
    int title = b.picture("title", {0, 0, 100, 100});
    int page = b.picture("page", {0, 0, 1024, 768});
    int menu = b.picture("menu", {0, 0, 1024, 768});
    int dark = b.picture("dark", {0, 0, 1024, 768});
    int fade = b.picture("fade", {0, 0, 200, 200});
    int fader = b.clip("fader", 10);
    b.place(fader, fade, "fade", 8, 10);
    int root = b.clip("root", 20);
    b.place(root, title, "title", 1, 1);
    b.place(root, page, "page", 1, 1).visible = false;
    b.place(root, menu, "menu", 2, 2);
    b.place(root, dark, "dark", 3, 20).visible = false;
    b.place(root, fader, "fader", 3, 20);
    LoadedMoviePtr shell = test::prepared(
        b, root,
        {{"title", kRed}, {"page", kGreen}, {"menu", kBlue}, {"dark", kGreen}, {"fade", kRed}});

    PictureCache cache;
    cache.setResident(shell, 1);
    cache.waitForResident();
    EXPECT_EQ(cache.stats().rasterised, 0u) << "made ahead with no window";
    cache.setOutputScale(2);
    cache.waitForResident();
    const uint64_t ahead = cache.stats().rasterised;
    EXPECT_EQ(ahead, 4u) << "all but the page of the frame on view";

    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(shell), "");
    Renderer renderer(cache);
    FrameBuffer frame(2048, 1536);
    for (int tick = 0; tick < 16; ++tick) {
        if (DisplayObject* layer = player.mainRoot()->childByName("dark")) {
            layer->setVisible(true);
        }
        renderer.render(player, frame);
        player.tick();
    }
    EXPECT_EQ(cache.stats().rasterised, ahead) << "a screen of the resident movie rasterised";
}

TEST(RenderAhead, WorkAskedMeanwhileGoesBeforeTheRestOfTheResidentMoviesPictures) {
    test::MovieBuilder b("shell");
    int root = b.clip("root", 8);
    std::map<std::string, std::string> svgs;
    for (int i = 0; i < 8; ++i) {
        const std::string name = "screen" + std::to_string(i);
        b.place(root, b.picture(name, {0, 0, 1024, 768}), name, i + 1, i + 1);
        svgs[name] = test::filledRect(100, 100 + i, "#ff0000");  // eight distinct pictures
    }
    LoadedMoviePtr shell = test::prepared(b, root, svgs);
    PictureCache cache;
    cache.setResident(shell, 1);

    // Every picture worker held, so that the resident movie's work and a job asked after it
    // queue up behind; then both go.
    WorkerPool& pool = WorkerPool::pictures();
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::vector<std::future<void>> held;
    for (size_t i = 0; i < pool.threadCount(); ++i) {
        held.push_back(pool.submit([released] { released.wait(); }));
    }
    cache.setOutputScale(2);
    std::future<uint64_t> asked = pool.submit([&cache] { return cache.stats().rasterised; });
    go.set_value();
    // With one worker (a device of two cores) the job ran after one of the eight screens, not
    // after all of them.
    EXPECT_LT(asked.get(), 8u);
    cache.waitForResident();
    EXPECT_EQ(cache.stats().rasterised, 8u);
}

TEST(RenderAhead, ResidentBudgetHoldsTheSamePicturesOnALargerOutput) {
    test::MovieBuilder b("shell");
    int s = b.picture("s", {0, 0, 100, 100});
    int t = b.picture("t", {0, 0, 100, 100});
    LoadedMoviePtr shell = test::prepared(b, b.clip("root", 1), {{"s", kRed}, {"t", kBlue}});
    for (const double scale : {1.0, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        PictureCacheLimits limits;
        limits.residentBytes = 2 * 100 * 100 * 4;  // both pictures at scale 1
        PictureCache cache(limits);
        cache.setResident(shell);
        cache.setOutputScale(scale);
        for (int symbol : {s, t, s, t}) {
            cache.raster(shell, shell->def->symbols[static_cast<size_t>(symbol)], scale, scale);
        }
        EXPECT_EQ(cache.stats().rasterised, 2u);
    }
}

TEST(RenderAhead, WorkersAskingForOneRasterMakeItOnce) {
    PictureCache cache;
    test::MovieBuilder b;
    int p = b.picture("p", {0, 0, 400, 400});
    LoadedMoviePtr movie = test::prepared(b, b.clip("root", 1), {{"p", kRed}});
    const Symbol& symbol = movie->def->symbols[static_cast<size_t>(p)];
    WorkerPool pool(8, true);
    std::vector<std::future<RasterPtr>> asked;
    for (int i = 0; i < 8; ++i) {
        asked.push_back(pool.submit([&] { return cache.raster(movie, symbol, 3, 3); }));
    }
    RasterPtr first = asked.front().get();
    for (size_t i = 1; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].get(), first);
    }
    EXPECT_EQ(cache.stats().rasterised, 1u);
}

TEST(RenderAhead, ResizeDrawsTheOldRastersScaledUntilWorkersMakeTheNewOnes) {
    for (const bool window : {true, false}) {
        SCOPED_TRACE(window ? "a window" : "screenshots");
        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(aheadMovie()), "");
        PictureCache cache;
        Renderer renderer(cache);
        renderer.setWorkAhead(window);
        FrameBuffer small(1024, 768), large(2048, 1536);
        renderer.render(player, small);
        renderer.waitForWorkAhead();

        renderer.render(player, large);
        // "a" and "b" drawn from their 1024 rasters, made again on a worker; a screenshot
        // rasterises them at once.
        EXPECT_EQ(renderer.lastStats().standIns, window ? 2 : 0);
        if (window) {
            EXPECT_FALSE(renderer.unchanged(player, large)) << "stand-ins are drawn again";
        }
        renderer.waitForWorkAhead();
        renderer.render(player, large);
        EXPECT_EQ(renderer.lastStats().standIns, 0);
        PictureCache fresh;
        EXPECT_TRUE(samePixels(large, test::renderFrame(player, fresh, 2048, 1536)));
        EXPECT_TRUE(renderer.unchanged(player, large));
    }
}

TEST(RenderAhead, UnchangedFrameIsRecognised) {
    struct Case {
        const char* name;
        std::function<void(Player&, FrameBuffer&)> change;
        bool unchanged;
    };
    auto a = [](Player& p) -> DisplayObject& { return *p.mainRoot()->childByName("a"); };
    const std::vector<Case> cases = {
        {"nothing", [](Player&, FrameBuffer&) {}, true},
        {"moved", [&](Player& p, FrameBuffer&) { a(p).setPosition(11, 10); }, false},
        {"faded", [&](Player& p, FrameBuffer&) { a(p).setAlpha(0.5); }, false},
        {"tinted",
         [&](Player& p, FrameBuffer&) { a(p).setColorTransform(ColorTransform::tint(0, 0.5)); },
         false},
        {"hidden", [&](Player& p, FrameBuffer&) { a(p).setVisible(false); }, false},
        {"another output size", [](Player&, FrameBuffer& f) { f.resize(800, 600); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(aheadMovie()), "");
        PictureCache cache;
        Renderer renderer(cache);
        FrameBuffer frame(1024, 768);
        renderer.render(player, frame);
        c.change(player, frame);
        EXPECT_EQ(renderer.unchanged(player, frame), c.unchanged);
    }
}

}  // namespace
}  // namespace reel
