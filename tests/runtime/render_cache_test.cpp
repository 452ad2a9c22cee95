// Picture caching: one rasterisation per picture and scale, one colour-transformed copy per
// transform, bounded memory, and nothing kept for movies that have gone; hit testing against
// the drawn pixels; bad SVG pictures failing the movie's load.

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "runtime/render/picture_hooks.h"
#include "tests/runtime/render_scene.h"

namespace reel {
namespace {

using test::near;

const std::string kRed = test::filledRect(100, 100, "#ff0000");
const std::string kBlue = test::filledRect(100, 100, "#0000ff");

// Root holding pictures "a" and "b" (100 x 100) and a second copy "a2" of a's symbol.
struct TwoPictures {
    Player player{deterministicOptions()};
    PictureCache cache;
    Renderer renderer{cache};
    FrameBuffer frame{1024, 768};

    TwoPictures() {
        test::MovieBuilder b;
        int a = b.picture("a", {0, 0, 100, 100});
        int bp = b.picture("b", {0, 0, 100, 100});
        int root = b.clip("root", 1);
        b.place(root, a, "a", 1, 1, 0, 0);
        b.place(root, bp, "b", 1, 1, 200, 0);
        b.place(root, a, "a2", 1, 1, 400, 0);
        EXPECT_EQ(player.startMain(test::prepared(b, root, {{"a", kRed}, {"b", kBlue}})), "");
    }
    DisplayObject& get(const char* name) { return *player.mainRoot()->childByName(name); }
    void render() { renderer.render(player, frame); }
};

TEST(RenderCache, RasterisesOncePerPictureAndScale) {
    struct Case {
        const char* name;
        std::function<void(TwoPictures&)> change;
        uint64_t newRasters;
        uint64_t newTints;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TwoPictures&) {}, 0, 0},
        {"moving, turning and fading",
         [](TwoPictures& s) {
             s.get("a").setPosition(33.3, 70);
             s.get("a").setRotation(30);
             s.get("b").setAlpha(0.4);
         },
         0, 0},
        {"a small scale change stays on its step",
         [](TwoPictures& s) { s.get("a").setScale(1.01, 1.01); }, 1, 0},
        {"tinted",
         [](TwoPictures& s) { s.get("b").setColorTransform(ColorTransform::tint(0, 0.5)); }, 0, 1},
        {"the same tint on a second copy of one picture",
         [](TwoPictures& s) {
             s.get("a").setColorTransform(ColorTransform::tint(0, 0.5));
             s.get("a2").setColorTransform(ColorTransform::tint(0, 0.5));
         },
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoPictures s;
        s.render();
        PictureCacheStats before = s.cache.stats();
        EXPECT_EQ(before.rasterised, 2u);  // "a" and its copy "a2" share one
        c.change(s);
        for (int tick = 0; tick < 3; ++tick) {
            s.render();
        }
        // Further small changes reuse the same raster and tint.
        if (s.get("a").scaleX() != 1) {
            s.get("a").setScale(1.02, 1.02);
            s.render();
        }
        PictureCacheStats after = s.cache.stats();
        EXPECT_EQ(after.rasterised - before.rasterised, c.newRasters);
        EXPECT_EQ(after.tinted - before.tinted, c.newTints);
        EXPECT_EQ(after.parsed, 0u);  // prepared movies come parsed
    }
}

// A picture that stays turned is resampled once into a cached image; one that keeps turning
// is resampled every frame and caches nothing. Both ways draw the same pixels.
TEST(RenderCache, TurnedPicturesCachedOnceSteady) {
    const std::string ball =
        test::svg(100, 100,
                  "<circle cx='50' cy='50' r='45' fill='#e8463c' stroke='#000' stroke-width='6'/>"
                  "<rect x='20' y='45' width='60' height='10' fill='#fff'/>");
    test::MovieBuilder b;
    int pic = b.picture("ball", {-50, -50, 100, 100});
    int root = b.clip("root", 1);
    b.place(root, pic, "ball", 1, 1, 300.3, 200.6);
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(test::prepared(b, root, {{"ball", ball}})), "");
    DisplayObject& turned = *player.mainRoot()->childByName("ball");
    turned.setRotation(33);
    PictureCache cache;
    Renderer renderer(cache);
    std::vector<FrameBuffer> frames;
    for (int i = 0; i < 3; ++i) {
        frames.emplace_back(1024, 768);
        renderer.render(player, frames.back());
    }
    EXPECT_EQ(cache.stats().turned, 1u);
    EXPECT_EQ(renderer.lastStats().resampled, 0);
    // The cached image lies on eighths of a pixel: along a hard edge that is a few levels.
    double total = 0;
    for (int y = 130; y < 270; ++y) {
        for (int x = 230; x < 370; ++x) {
            Rgba direct = frames[0].pixel(x, y), cached = frames[2].pixel(x, y);
            ASSERT_TRUE(near(direct, cached, 24)) << x << "," << y;
            total += std::abs(direct.r - cached.r) + std::abs(direct.g - cached.g);
        }
    }
    EXPECT_LT(total / (140 * 140 * 2), 0.5);
    EXPECT_TRUE(near(frames[2].pixel(300, 200), test::kWhite, 2));        // the bar, turned
    EXPECT_TRUE(near(frames[2].pixel(284, 226), {232, 70, 60, 255}, 2));  // (0, 30) turned

    for (int i = 0; i < 5; ++i) {
        turned.setRotation(40 + 7 * i);
        renderer.render(player, frames[0]);
        EXPECT_EQ(renderer.lastStats().resampled, 1);
    }
    EXPECT_EQ(cache.stats().turned, 1u);
}

// Where frames follow one another, the picture that stays turned is resampled on a worker: the
// frames meanwhile draw it directly, and then from the same cached image a screenshot uses.
TEST(RenderCache, WindowHasTheSteadyTurnMadeOnAWorker) {
    test::MovieBuilder b;
    int pic = b.picture("ball", {-50, -50, 100, 100});
    int root = b.clip("root", 1);
    b.place(root, pic, "ball", 1, 1, 300.3, 200.6).keys[0].rotation = 33;
    LoadedMoviePtr movie =
        test::prepared(b, root, {{"ball", test::filledRect(100, 100, "#e8463c")}});
    std::vector<FrameBuffer> frames;
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "a window" : "screenshots");
        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(movie), "");
        PictureCache cache;
        cache.setResidentAhead(false);
        Renderer renderer(cache);
        renderer.setWorkAhead(window);
        FrameBuffer frame(1024, 768);
        renderer.render(player, frame);
        renderer.render(player, frame);
        EXPECT_EQ(renderer.lastStats().resampled, window ? 1 : 0);
        renderer.waitForWorkAhead();
        renderer.render(player, frame);
        EXPECT_EQ(renderer.lastStats().resampled, 0);
        EXPECT_EQ(cache.stats().turned, 1u);
        frames.push_back(std::move(frame));
    }
    EXPECT_TRUE(std::equal(frames[0].words(), frames[0].words() + frames[0].bytes() / 4,
                           frames[1].words()));
}

bool sameFrame(const FrameBuffer& a, const FrameBuffer& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.words(), a.words() + a.bytes() / 4, b.words());
}

// A window's compositor gives back the pixels of rasters it holds as textures: whatever asks
// for them afterwards (software drawing, a new tint, a turn) gets them back the same, unpacked
// where the cache packs them, else drawn from the SVG again.
TEST(RenderCache, DiscardedPixelsComeBackWhenAsked) {
    const std::string scene =
        test::svg(400, 300,
                  "<rect width='400' height='300' fill='#3080c0'/>"
                  "<circle cx='200' cy='150' r='120' fill='#f0c020' stroke='#202020' "
                  "stroke-width='8'/>");
    for (bool packing : {false, true}) {
        SCOPED_TRACE(packing ? "packed" : "drawn again");
        test::MovieBuilder b;
        int pic = b.picture("scene", {0, 0, 400, 300});
        int root = b.clip("root", 1);
        b.place(root, pic, "plain", 1, 1, 20, 20);
        b.place(root, pic, "turned", 1, 1, 560, 380).keys[0].rotation = 25;
        b.place(root, pic, "tinted", 1, 1, 20, 400).color = ColorTransform::tint(0x00FF00, 0.5);
        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(test::prepared(b, root, {{"scene", scene}})), "");

        PictureCache discarding;
        discarding.setPacking(packing);
        Renderer renderer(discarding);
        const FramePlan plan = renderer.plan(player, 1024, 768);
        int discarded = 0;
        for (const DrawItem& item : plan.items) {
            if (discarding.discardPixels(item.raster)) {
                ++discarded;
                EXPECT_EQ(item.raster->image.word(200, 150), 0u);  // the pages went
            }
        }
        // The picture's raster; its tint too where it is packed (it is not made from the SVG).
        EXPECT_EQ(discarded, packing ? 2 : 1);
        const uint64_t rasterised = discarding.stats().rasterised;

        DisplayObject& turned = *player.mainRoot()->childByName("turned");
        DisplayObject& tinted = *player.mainRoot()->childByName("tinted");
        PictureCache fresh;
        Renderer reference(fresh);
        for (int frame = 0; frame < 3; ++frame) {  // a turn is cached once it holds still
            turned.setRotation(40);
            if (frame > 0) {
                tinted.setColorTransform(ColorTransform::tint(0xFF0000, 0.3));
            }
            FrameBuffer got(1024, 768), want(1024, 768);
            renderer.render(player, got);
            reference.render(player, want);
            EXPECT_TRUE(sameFrame(got, want)) << "frame " << frame;
            if (frame == 0) {
                discarding.discardPixels(plan.items[0].raster);  // and once more
            }
        }
        EXPECT_EQ(discarding.stats().rasterised, rasterised + (packing ? 0 : 2));
    }
}

// Root holding one 400 x 300 picture "plain", a circle on a transparent ground.
struct OneCircle {
    Player player{deterministicOptions()};
    int pic = 0;

    OneCircle() {
        test::MovieBuilder b;
        pic = b.picture("scene", {0, 0, 400, 300});
        int root = b.clip("root", 1);
        b.place(root, pic, "plain", 1, 1, 20, 20);
        EXPECT_EQ(
            player.startMain(test::prepared(
                b, root, {{"scene", test::svg(400, 300, "<circle cx='200' cy='150' r='120'/>")}})),
            "");
    }
};

// In a window, the resident movie's pictures made ahead on a worker (off screen most of the
// time) keep only their packed pixels; drawn, they are unpacked, not made again.
TEST(RenderCache, ResidentPicturesMadeAheadKeepOnlyTheirPackedPixels) {
    OneCircle scene;
    Player& player = scene.player;
    PictureCache cache;
    cache.setResidentAhead(false);
    cache.setPacking(true);
    const auto movie = player.mainRoot()->movie();
    cache.setResident(movie);
    cache.beginFrame();  // this thread draws
    RasterPtr ahead;
    std::thread worker([&] {
        ahead = cache.raster(movie, movie->def->symbols[static_cast<size_t>(scene.pic)], 1, 1);
    });
    worker.join();
    ASSERT_TRUE(ahead);
    EXPECT_TRUE(ahead->discarded.on);
    EXPECT_EQ(ahead->image.word(200, 150), 0u);

    PictureCache fresh;
    EXPECT_TRUE(sameFrame(test::renderFrame(player, cache), test::renderFrame(player, fresh)));
    EXPECT_EQ(cache.stats().rasterised, 1u);
}

// In a window, a packed raster no frame has drawn for two seconds gives back its pixels; shown
// again, it is unpacked, the same, and not made again.
TEST(RenderCache, PackedPixelsUnshownForAWhileAreGivenBack) {
    OneCircle scene;
    Player& player = scene.player;
    PictureCache cache;
    cache.setPacking(true);
    Renderer renderer(cache);
    const RasterPtr raster = renderer.plan(player, 1024, 768).items.at(0).raster;
    ASSERT_FALSE(raster->packed.empty());
    DisplayObject& plain = *player.mainRoot()->childByName("plain");
    plain.setVisible(false);
    for (int frame = 0; frame < 24; ++frame) {
        renderer.plan(player, 1024, 768);
    }
    EXPECT_FALSE(raster->discarded.on) << "one second unshown";
    for (int frame = 0; frame < 48; ++frame) {
        renderer.plan(player, 1024, 768);
    }
    EXPECT_TRUE(raster->discarded.on);
    EXPECT_EQ(raster->image.word(200, 150), 0u);

    plain.setVisible(true);
    PictureCache fresh;
    EXPECT_TRUE(sameFrame(test::renderFrame(player, cache), test::renderFrame(player, fresh)));
    EXPECT_EQ(cache.stats().rasterised, 1u);
}

TEST(PackedPixels, UnpacksWhatWasPackedAndRefusesWhatPacksBig) {
    // Rows of runs, of single pixels, a run on over a row's end, and single pixels then a run.
    FrameBuffer image(37, 5);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t words[] = {0xFF2040C0u, (x & 1) ? 0u : 0x80402010u, 0x11111111u,
                                      x < 30 ? 0x11111111u : 0xFFFFFFFFu,
                                      x < 3 ? static_cast<uint32_t>(x) : 0x22222222u};
            image.words()[static_cast<size_t>(y) * (image.stride() / 4) + x] = words[y];
        }
    }
    image.markDirty();
    const PackedPixels packed = PackedPixels::pack(image, image.bytes());
    ASSERT_FALSE(packed.empty());
    FrameBuffer back(37, 5), wrong(36, 5);
    ASSERT_TRUE(packed.unpack(back));
    EXPECT_TRUE(sameFrame(back, image));
    EXPECT_FALSE(packed.unpack(wrong));
    EXPECT_TRUE(PackedPixels::pack(image, 64).empty());  // the alternating row alone is more
}

TEST(RenderCache, QuantisedScales) {
    for (double exact : {1.0, 0.5, 2.0, 0.25}) {
        EXPECT_DOUBLE_EQ(quantiseScale(exact), exact);
    }
    for (double s : {0.3, 0.77, 1.01, 1.4, 3.3}) {
        double q = quantiseScale(s);
        EXPECT_GE(q, s);  // never coarser than the screen
        EXPECT_LT(q, s * 1.1);
        EXPECT_DOUBLE_EQ(quantiseScale(q), q);
    }
}

// A frame keeps what it draws even past the budget (evicting it would only make it again on the
// next frame); what a later frame does not draw goes as soon as something new needs the room.
TEST(RenderCache, StaysWithinItsBudgetAndLetsMoviesGo) {
    PictureCacheLimits limits;
    limits.rasterBytes = 100 * 1024;  // two of the 40 KB rasters of 100 x 100
    PictureCache cache(limits);
    size_t liveBefore = LoadedMovie::liveCount();
    {
        Player player(deterministicOptions());
        test::MovieBuilder b;
        int root = b.clip("root", 1);
        std::map<std::string, std::string> svgs;
        for (int i = 0; i < 6; ++i) {
            std::string id = "p" + std::to_string(i);
            b.place(root, b.picture(id, {0, 0, 100, 100}), id, 1, 1, i * 110, 0);
            // Not the same picture (a comment would not do: the profile drops comments).
            svgs[id] = "<svg id='" + id + "' " + kRed.substr(5);
        }
        ASSERT_EQ(player.startMain(test::prepared(b, root, svgs)), "");
        auto shown = [&](int i, bool on) {
            player.mainRoot()->childByName("p" + std::to_string(i))->setVisible(on);
        };
        shown(5, false);
        FrameBuffer frame(1024, 768);
        Renderer renderer(cache);
        for (int pass = 0; pass < 3; ++pass) {
            renderer.render(player, frame);
            EXPECT_EQ(renderer.lastStats().picturesDrawn, 5);
            EXPECT_EQ(cache.stats().rasterised, 5u) << "pass " << pass;
        }
        EXPECT_GT(cache.bytes(), limits.rasterBytes);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(frame.pixel(i * 110 + 50, 50), test::kRed) << i;
        }

        for (int i = 0; i < 4; ++i) {
            shown(i, false);
        }
        shown(5, true);
        renderer.render(player, frame);
        EXPECT_EQ(cache.stats().rasterised, 6u);
        EXPECT_LE(cache.bytes(), limits.rasterBytes);
        EXPECT_EQ(frame.pixel(5 * 110 + 50, 50), test::kRed);
    }
    cache.purge();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(LoadedMovie::liveCount(), liveBefore);
}

// The inked box holds every pixel that is not zero, and only those rows and columns.
TEST(RenderCache, InkedBoxOfARaster) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> inked;  // pixels of an 8 x 6 image set non-zero
        PixelBox want;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"one corner pixel", {{7, 5}}, {7, 5, 1, 1}},
        {"pixels spread over rows and columns", {{3, 1}, {1, 4}, {5, 2}}, {1, 1, 5, 4}},
        {"the whole image's corners", {{0, 0}, {7, 5}}, {0, 0, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameBuffer image(8, 6);
        for (auto [x, y] : c.inked) {
            // Colour without alpha is not nothing: drawn over anything it adds to it.
            image.words()[y * image.stride() / 4 + x] = 0x00000001;
        }
        EXPECT_EQ(inkedBox(image), c.want);
    }
}

// A movie built in code (not prepared) has its pictures parsed on first use, once.
TEST(RenderCache, UnpreparedMoviesAreParsedOnce) {
    test::MovieBuilder b;
    int pic = b.picture("p", {0, 0, 10, 10});
    int root = b.clip("root", 1);
    b.place(root, pic, "p", 1, 1);
    b.place(root, pic, "q", 1, 1, 20, 0);
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(b.build(root)), "");
    PictureCache cache;
    Renderer renderer(cache);
    FrameBuffer frame(1024, 768);
    renderer.render(player, frame);
    renderer.render(player, frame);
    EXPECT_EQ(cache.stats().parsed, 1u);
    EXPECT_EQ(cache.stats().rasterised, 1u);
    EXPECT_EQ(renderer.lastStats().picturesDrawn, 2);
}

// Movies prepared from the same picture share one parsed document, and so its rasters: the same
// picture as the profile writes it out, whatever it dropped (a comment, white space); one that
// differs in anything kept is another. The document goes with the last movie holding it.
TEST(PrepareMovie, MoviesShareThePicturesOfTheSameBytes) {
    auto movieOf = [](const std::map<std::string, std::string>& svgs) {
        test::MovieBuilder b;
        int root = b.clip("root", 1);
        for (const auto& [id, bytes] : svgs) {
            b.place(root, b.picture(id, {0, 0, 100, 100}), id, 1, 1);
        }
        return test::prepared(b, root, svgs);
    };
    auto symbol = [](const LoadedMoviePtr& movie, const std::string& id) -> const Symbol& {
        return *std::find_if(movie->def->symbols.begin(), movie->def->symbols.end(),
                             [&](const Symbol& s) { return s.id == id; });
    };
    LoadedMoviePtr first = movieOf({{"a", kRed}, {"b", kBlue}});
    LoadedMoviePtr second =
        movieOf({{"c", kRed + " <!-- the same -->"}, {"d", "<svg id='d' " + kRed.substr(5)}});
    SvgDocumentPtr redDocument = first->pictures.at("pictures/a.svg");
    ASSERT_NE(redDocument, nullptr);
    const uint64_t redId = redDocument->id();
    std::weak_ptr<const SvgDocument> red = redDocument;
    EXPECT_EQ(second->pictures.at("pictures/c.svg"), redDocument);
    EXPECT_NE(second->pictures.at("pictures/d.svg"), redDocument);

    PictureCache cache;
    ASSERT_NE(cache.raster(first, symbol(first, "a"), 1, 1), nullptr);
    ASSERT_NE(cache.raster(second, symbol(second, "c"), 1, 1), nullptr);
    EXPECT_EQ(cache.stats().rasterised, 1u);
    redDocument.reset();
    first.reset();
    cache.purge();
    EXPECT_FALSE(red.expired());
    EXPECT_EQ(cache.bytes(), 100u * 100 * 4) << "the raster stays with the movie holding it";
    second.reset();
    cache.purge();
    EXPECT_TRUE(red.expired());
    EXPECT_EQ(cache.bytes(), 0u);
    const LoadedMoviePtr third = movieOf({{"a", kRed}});
    const SvgDocumentPtr again = third->pictures.at("pictures/a.svg");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->id(), redId);
}

// A ring: opaque between radius 30 and 45 around (50, 50), transparent inside and outside.
const std::string kRing = test::svg(
    100, 100, "<circle cx='50' cy='50' r='37.5' fill='none' stroke='#000' stroke-width='15'/>");

TEST(RenderHit, OpaqueWhereDrawn) {
    struct Case {
        Rect bounds;
        double x, y;
        bool hit;
    };
    const std::vector<Case> cases = {
        {{0, 0, 100, 100}, 50, 12, true},      // on the ring
        {{0, 0, 100, 100}, 50, 50, false},     // the hole
        {{0, 0, 100, 100}, 3, 3, false},       // a corner of the bounds
        {{0, 0, 100, 100}, 150, 12, false},    // outside the bounds
        {{-50, -50, 100, 100}, 0, -38, true},  // bounds off the origin
        {{-50, -50, 100, 100}, 0, 0, false},
        {{0, 0, 200, 200}, 100, 24, true},  // drawn into larger bounds
        {{0, 0, 200, 200}, 100, 50, false},
    };
    for (const Case& c : cases) {
        test::MovieBuilder b;
        int pic = b.picture("ring", c.bounds);
        int root = b.clip("root", 1);
        b.place(root, pic, "ring", 1, 1);
        PictureCache cache;
        PlayerOptions options = deterministicOptions();
        usePictureCache(options, cache);
        Player player(options);
        ASSERT_EQ(player.startMain(test::prepared(b, root, {{"ring", kRing}})), "");
        auto* ring = dynamic_cast<Picture*>(player.mainRoot()->childByName("ring"));
        ASSERT_NE(ring, nullptr);
        EXPECT_EQ(player.hitTarget(c.x, c.y) != nullptr, c.hit) << c.x << "," << c.y;
    }
}

TEST(RenderHit, MaskMadeOncePerPicture) {
    test::MovieBuilder b;
    int pic = b.picture("ring", {0, 0, 100, 100});
    int root = b.clip("root", 1);
    b.place(root, pic, "ring", 1, 1);
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(test::prepared(b, root, {{"ring", kRing}})), "");
    auto* ring = dynamic_cast<Picture*>(player.mainRoot()->childByName("ring"));
    PictureCache cache;
    int hits = 0;
    for (int y = 0; y < 100; y += 5) {
        for (int x = 0; x < 100; x += 5) {
            hits += cache.opaqueAt(*ring, x, y);
        }
    }
    EXPECT_GT(hits, 50);
    EXPECT_LT(hits, 300);
    EXPECT_EQ(cache.stats().masked, 1u);
    EXPECT_EQ(cache.stats().rasterised, 0u);  // masks stay out of the drawing cache
}

TEST(PrepareMovie, BadPicturesFailTheLoad) {
    auto laughs = [] {
        // A thousand-fold nest of references: drawing it would stall a frame for seconds.
        std::string s = "<defs><rect id='l0' width='1' height='1'/>";
        for (int i = 1; i <= 6; ++i) {
            s += "<g id='l" + std::to_string(i) + "'>";
            for (int k = 0; k < 10; ++k) {
                s += "<use href='#l" + std::to_string(i - 1) + "'/>";
            }
            s += "</g>";
        }
        return test::svg(10, 10, s + "</defs><use href='#l6'/>");
    };
    struct Case {
        std::string bytes;
        std::string error;  // empty: loads
    };
    const std::string head = "<svg xmlns='http://www.w3.org/2000/svg' ";
    const std::vector<Case> cases = {
        {"", "the SVG file is empty"},
        {"PNG\x89 not an svg", "the SVG is not UTF-8 text"},
        {head + "width='10' height='10'><rect", "the SVG ends inside a tag"},
        {"<html><body/></html>", "this is not an SVG picture"},
        {head + "/>", "the SVG declares no size"},
        {head + "width='0' height='10'/>", "the SVG's size 0 x 10 is empty"},
        {head + "width='1e9' height='10'/>", "is more than 100000 x 100000"},
        {laughs(), "the picture draws more than 50000 elements"},
        {head + "viewBox='0 0 30 20'/>", ""},
        // A large declared size is only a proportion: the picture is drawn into its bounds.
        {head + "width='90000' height='90000'><rect width='100%' height='100%'/></svg>", ""},
    };
    // Beside a window (an output scale set) the load also rasterises the picture, which is then
    // not drawn again for the check: its faults must fail the load all the same.
    for (const double outputScale : {0.0, 1.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.bytes.substr(0, 60) + " at output scale " + std::to_string(outputScale));
            PictureCache window;
            window.setOutputScale(outputScale);
            test::MovieBuilder b;
            int pic = b.picture("pic", {0, 0, 100, 100});
            int root = b.clip("root", 1);
            b.place(root, pic, "pic", 1, 1);
            Movie movie = *b.build(root)->def;
            movie.assets["pictures/pic.svg"] = std::make_shared<const std::string>(c.bytes);
            PrepareResult r = prepareMovie(std::make_shared<const Movie>(movie), "m.reel",
                                           SoundCheck::Stream, loadHooks(window));
            if (c.error.empty()) {
                ASSERT_NE(r.movie, nullptr) << r.error();
                EXPECT_EQ(r.movie->pictures.size(), 1u);
                Player player(deterministicOptions());
                ASSERT_EQ(player.startMain(r.movie), "");
                PictureCache cache;
                FrameBuffer frame = test::renderFrame(player, cache);
                EXPECT_LE(cache.bytes(), 100u * 100 * 4);
                continue;
            }
            EXPECT_EQ(r.movie, nullptr);
            EXPECT_EQ(r.error().rfind("m.reel: picture 'pic' (pictures/pic.svg", 0), 0u)
                << r.error();
            EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        }
}

}  // namespace
}  // namespace reel

namespace reel {
namespace {

// The pages of large images that go are kept, a bounded few, for the next ones, which come
// out transparent as fresh ones do however they were drawn before. Small images' are not: many,
// they would take the few places.
TEST(FramePixels, PagesOfImagesThatWentAreKeptBoundedAndComeBackZeroed) {
    FrameBuffer::giveBackKeptPixels();
    {
        std::vector<FrameBuffer> small;
        for (int i = 0; i < 40; ++i) {
            small.emplace_back(100, 100);
        }
    }
    const size_t before = FrameBuffer::keptPixelBytes();
    EXPECT_EQ(before, 0u);
    {
        FrameBuffer drawn(700, 500);
        ASSERT_TRUE(drawn.valid());
        std::memset(drawn.words(), 0xAB, drawn.bytes());
        drawn.markDirty();
    }
    const size_t kept = FrameBuffer::keptPixelBytes();
    EXPECT_GT(kept, before);
    {
        FrameBuffer next(690, 500);  // fits the kept pages
        EXPECT_LT(FrameBuffer::keptPixelBytes(), kept);
        bool transparent = true;
        for (int y = 0; y < next.height() && transparent; ++y) {
            for (int x = 0; x < next.width(); ++x) {
                transparent = transparent && next.word(x, y) == 0;
            }
        }
        EXPECT_TRUE(transparent);
    }
    {
        std::vector<FrameBuffer> many;
        for (int i = 0; i < 12; ++i) {
            many.emplace_back(1024, 1024);  // 4 MiB each
        }
    }
    EXPECT_LE(FrameBuffer::keptPixelBytes(), 16u << 20);
    // Given back once kept longer than asked, not before.
    FrameBuffer::giveBackKeptPixels(std::chrono::hours(1));
    EXPECT_GT(FrameBuffer::keptPixelBytes(), 0u);
    FrameBuffer::giveBackKeptPixels(std::chrono::milliseconds(0));
    EXPECT_EQ(FrameBuffer::keptPixelBytes(), 0u);
}

}  // namespace
}  // namespace reel
