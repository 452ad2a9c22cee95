// The window's compositor draws what the software renderer draws: the same stage of pictures
// copied, scaled, turned, faded, tinted and mostly transparent, over the bars, within a small
// tolerance. On SDL's software renderer (always there: straight alpha) and, where one starts, on an
// accelerated renderer of an offscreen window (premultiplied blending).

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/sdl_compositor.h"
#include "runtime/render/picture_hooks.h"
#include "runtime/render/stage_mapping.h"
#include "tests/runtime/render_scene.h"
#include "tests/window/offscreen_video.h"

namespace reel {
namespace {

constexpr int kWidth = 640, kHeight = 400;  // wider than the stage: bars left and right

// A stage of the cases a frame holds.
LoadedMoviePtr compositedMovie() {
    test::MovieBuilder b;
    int red = b.picture("red", {0, 0, 200, 150});
    int disc = b.picture("disc", {0, 0, 160, 160});
    int green = b.picture("green", {0, 0, 300, 120});
    int corner = b.picture("corner", {0, 0, 200, 200});
    int root = b.clip("root", 1);
    b.place(root, red, "copied", 1, 1, 40, 40);
    Placement& turned = b.place(root, disc, "turned", 1, 1, 500, 150);
    turned.keys[0].rotation = 30;
    turned.keys[0].scaleX = turned.keys[0].scaleY = 1.4;
    b.place(root, green, "faded", 1, 1, 200, 400).keys[0].alpha = 0.5;
    b.place(root, red, "tinted", 1, 1, 700, 450).color = ColorTransform::tint(0x0000FF, 0.6);
    // Mostly transparent: only its ink is uploaded, and must land where the whole would.
    Placement& inkOnly = b.place(root, corner, "ink only", 1, 1, 780, 80);
    inkOnly.keys[0].rotation = -20;
    inkOnly.keys[0].scaleX = 1.3;
    return test::prepared(
        b, root,
        {{"red", test::filledRect(200, 150, "#e01010")},
         {"disc", test::svg(160, 160,
                            "<circle cx='80' cy='80' r='70' fill='#2050d0' fill-opacity='0.8'/>"
                            "<rect x='10' y='70' width='140' height='20' fill='#ffcc00'/>")},
         {"green",
          test::svg(300, 120, "<ellipse cx='150' cy='60' rx='140' ry='50' fill='#10a040'/>")},
         {"corner",
          test::svg(200, 200, "<rect x='120' y='30' width='50' height='40' fill='#8020a0'/>")}});
}

// How far two frames of 0xAARRGGBB words differ: the share of pixels off by more than 24 in a
// channel, and the mean difference per channel.
struct Difference {
    double farShare = 0;
    double mean = 0;
};
Difference compare(const FrameBuffer& want, const std::vector<uint32_t>& got) {
    Difference d;
    size_t far = 0, total = 0;
    double sum = 0;
    const size_t rowWords = static_cast<size_t>(want.stride()) / 4;
    for (int y = 0; y < want.height(); ++y) {
        for (int x = 0; x < want.width(); ++x) {
            const uint32_t a = want.words()[static_cast<size_t>(y) * rowWords + x];
            const uint32_t b = got[static_cast<size_t>(y) * want.width() + x];
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int off = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF));
                worst = std::max(worst, off);
                sum += off;
            }
            far += worst > 24;
            ++total;
        }
    }
    d.farShare = static_cast<double>(far) / static_cast<double>(total);
    d.mean = sum / (3.0 * static_cast<double>(total));
    return d;
}

// The frame the compositor draws on `renderer`, read back.
std::vector<uint32_t> composite(SDL_Renderer* renderer, Player& player, bool* premultiplied) {
    PictureCache cache;
    Renderer planner(cache);
    SdlCompositor compositor(renderer);
    FramePlan plan = planner.plan(player, kWidth, kHeight);
    EXPECT_TRUE(compositor.draw(plan, kWidth, kHeight)) << SDL_GetError();
    *premultiplied = compositor.premultiplied();
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                   kWidth * 4),
              0)
        << SDL_GetError();
    return pixels;
}

void expectClose(const FrameBuffer& software, const std::vector<uint32_t>& composited) {
    const Difference d = compare(software, composited);
    // Edges of turned and scaled pictures are filtered a little differently (about 0.6 % of
    // the pixels); a picture misplaced, faded or tinted wrongly is several per cent.
    EXPECT_LT(d.farShare, 0.015);
    EXPECT_LT(d.mean, 1.0);
}

TEST(SdlCompositor, DrawsWhatTheSoftwareRendererDraws) {
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(compositedMovie()), "");
    PictureCache cache;
    const FrameBuffer software = test::renderFrame(player, cache, kWidth, kHeight);

    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    bool premultiplied = true;
    expectClose(software, composite(renderer, player, &premultiplied));
    EXPECT_FALSE(premultiplied);  // SDL's software renderer takes only the standard blending
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Frames after the first are drawn only where they changed: each comes out as the same frame
// composited whole, and a frame like the one before draws nothing. With the whole frames drawn on
// `wholeOn` the same renderer (its target drawn over between frames, as a back buffer that is
// not kept) the frames are kept in the canvas; on another one, in the target itself.
void expectPartsAsWhole(SDL_Renderer* renderer, SDL_Renderer* wholeOn) {
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(compositedMovie()), "");
    Clip& root = *player.mainRoot();
    // A mark over the stage (as the window's touch mark), drawn after the stage's pictures.
    FrameBuffer ring(30, 30);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            ring.words()[y * ring.stride() / 4 + x] =
                (x - 15) * (x - 15) + (y - 15) * (y - 15) < 200 ? 0x80404040u : 0u;
        }
    }
    ring.markDirty();
    const RasterPtr mark = rasterOfPixels(std::move(ring));
    bool marked = false;
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawsNothing;
    };
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        {"nothing changed", [] {}, true},
        {"moved", [&] { root.childByName("copied")->setX(61.5); }, false},
        {"moved back", [&] { root.childByName("copied")->setX(40); }, false},
        {"moved again", [&] { root.childByName("copied")->setX(52); }, false},
        {"turned", [&] { root.childByName("turned")->setRotation(50); }, false},
        {"faded", [&] { root.childByName("faded")->setAlpha(0.2); }, false},
        {"a mark", [&] { marked = true; }, false},
        {"hidden under the mark", [&] { root.childByName("tinted")->setVisible(false); }, false},
        {"the mark gone", [&] { marked = false; }, false},
    };
    PictureCache cache;
    Renderer planner(cache);
    SdlCompositor kept(renderer);
    auto read = [&](SDL_Renderer* from) {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(from, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4),
                  0);
        return pixels;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        FramePlan plan = planner.plan(player, kWidth, kHeight);
        if (marked) {
            plan.items.push_back({mark, Matrix{1, 0, 0, 1, 330.25, 250}, 0.9, &mark});
        }
        ASSERT_TRUE(kept.draw(plan, kWidth, kHeight)) << SDL_GetError();
        EXPECT_EQ(kept.drawn().empty(), step.drawsNothing);
        std::vector<uint32_t> parts = read(renderer);
        SdlCompositor whole(wholeOn);
        ASSERT_TRUE(whole.draw(plan, kWidth, kHeight)) << SDL_GetError();
        std::vector<uint32_t> wholly = read(wholeOn);
        // The first pixel is where a compositor still settling leaves its mark (a fresh one does).
        parts.front() = wholly.front() = 0;
        EXPECT_TRUE(wholly == parts) << "the frame drawn in parts differs from the whole";
    }
    EXPECT_FALSE(kept.settling());
}

TEST(SdlCompositor, AFrameDrawnInPartsIsTheFrameDrawnWhole) {
    SDL_Surface* surfaces[2];
    SDL_Renderer* renderers[2];
    for (int i = 0; i < 2; ++i) {
        surfaces[i] =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surfaces[i], nullptr);
        renderers[i] = SDL_CreateSoftwareRenderer(surfaces[i]);
        ASSERT_NE(renderers[i], nullptr);
    }
    {
        SCOPED_TRACE("kept in the canvas");
        expectPartsAsWhole(renderers[0], renderers[0]);
    }
    {
        SCOPED_TRACE("kept where drawn");
        expectPartsAsWhole(renderers[0], renderers[1]);
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyRenderer(renderers[i]);
        SDL_FreeSurface(surfaces[i]);
    }
}

// Textures of pictures a frame no longer draws go at once when they are large (the screen before
// a scene's arrival) and stay a while when small; a picture that comes back is unpacked and
// drawn the same, not made again.
TEST(SdlCompositor, LargeTexturesNoLongerDrawnGoAtOnce) {
    test::MovieBuilder b;
    int backdrop = b.picture("backdrop", {0, 0, 500, 350});
    int dot = b.picture("dot", {0, 0, 40, 40});
    int root = b.clip("root", 1);
    b.place(root, backdrop, "backdrop", 1, 1, 12, 34);
    b.place(root, dot, "dot", 1, 1, 600, 40);
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(test::prepared(
                  b, root,
                  {{"backdrop", test::filledRect(500, 350, "#3060a0")},
                   {"dot", test::svg(40, 40, "<circle cx='20' cy='20' r='16' fill='#e0a000'/>")}})),
              "");
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        PictureCache cache;
        cache.setPacking(true);
        Renderer planner(cache);
        constexpr size_t kUnused = 16
                                   << 10;  // more than the dot's texture, less than the backdrop's
        SdlCompositor compositor(renderer, kUnused);
        auto frame = [&] {
            EXPECT_TRUE(compositor.draw(planner.plan(player, kWidth, kHeight), kWidth, kHeight));
            std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), kWidth * 4),
                      0);
            pixels.front() = 0;  // where the compositor leaves its mark while it settles
            return pixels;
        };
        const std::vector<uint32_t> first = frame();
        EXPECT_GT(compositor.textureBytes(), 4 * kUnused);

        for (const char* name : {"backdrop", "dot"}) {
            player.mainRoot()->childByName(name)->setVisible(false);
        }
        frame();
        EXPECT_GT(compositor.textureBytes(), 0u);  // the dot's
        EXPECT_LE(compositor.textureBytes(), kUnused);

        for (const char* name : {"backdrop", "dot"}) {
            player.mainRoot()->childByName(name)->setVisible(true);
        }
        EXPECT_TRUE(frame() == first);
        EXPECT_EQ(cache.stats().rasterised, 2u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A load where a window draws offers the rasters of its movie's first frame as they will be
// drawn (tinted too); uploaded before the movie shows, they wait for the frame that shows it
// however much else the frames before leave unused, and that frame is the one drawn without them.
TEST(SdlCompositor, FirstFrameRastersUploadedAheadWaitForTheirFrame) {
    test::MovieBuilder b;
    int backdrop = b.picture("backdrop", {0, 0, 500, 350});
    int dot = b.picture("dot", {0, 0, 40, 40});
    int root = b.clip("root", 1);
    b.place(root, backdrop, "backdrop", 1, 1, 12, 34);
    b.place(root, dot, "tinted dot", 1, 1, 600, 40).color = ColorTransform::tint(0x0000FF, 0.6);
    const std::map<std::string, std::string> svgs = {
        {"backdrop", test::filledRect(500, 350, "#3060a0")},
        {"dot", test::svg(40, 40, "<circle cx='20' cy='20' r='16' fill='#e0a000'/>")}};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    auto readBack = [&] {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       kWidth * 4),
                  0);
        pixels.front() = 0;  // where the compositor leaves its mark while it settles
        return pixels;
    };
    const double scale = StageMapping::fit(1024, 768, kWidth, kHeight).scale;
    std::vector<uint32_t> drawnAhead, drawnThen;
    for (bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "uploaded ahead" : "uploaded as drawn");
        PictureCache cache;
        cache.setPacking(true);
        cache.setOutputScale(scale);
        // The warm-up's load offers nothing; a load for the window offers the two it drew.
        test::prepared(b, root, svgs, loadHooks(cache, false));
        EXPECT_TRUE(cache.takeOffered().empty());
        LoadedMoviePtr movie = test::prepared(b, root, svgs, loadHooks(cache));
        const uint64_t rasterised = cache.stats().rasterised;

        Player player(deterministicOptions());
        ASSERT_EQ(player.startMain(movie), "");
        Renderer planner(cache);
        SdlCompositor compositor(renderer, 16 << 10);  // less than the backdrop's texture
        if (ahead) {
            EXPECT_EQ(compositor.uploadOffered(cache, [] { return true; }), 2u);
        } else {
            EXPECT_EQ(cache.takeOffered().size(), 2u);
        }
        EXPECT_TRUE(cache.takeOffered().empty());
        const size_t uploaded = compositor.textureBytes();
        for (const char* name : {"backdrop", "tinted dot"}) {
            player.mainRoot()->childByName(name)->setVisible(false);
        }
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_TRUE(compositor.draw(planner.plan(player, kWidth, kHeight), kWidth, kHeight));
        }
        EXPECT_EQ(compositor.textureBytes(), uploaded) << "none let go before it was shown";
        for (const char* name : {"backdrop", "tinted dot"}) {
            player.mainRoot()->childByName(name)->setVisible(true);
        }
        EXPECT_TRUE(compositor.draw(planner.plan(player, kWidth, kHeight), kWidth, kHeight));
        if (ahead) {
            EXPECT_EQ(compositor.textureBytes(), uploaded) << "the frame uploaded nothing more";
        }
        EXPECT_EQ(cache.stats().rasterised, rasterised);
        (ahead ? drawnAhead : drawnThen) = readBack();
    }
    EXPECT_TRUE(drawnAhead == drawnThen);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(SdlCompositor, AcceleratedRendererDrawsTheSame) {
#ifdef __SANITIZE_ADDRESS__
    // The GL driver behind the offscreen renderer keeps allocations it never frees and is
    // unloaded before the leak report, so they cannot even be suppressed by name: they are
    // the driver's, not ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    test::OffscreenVideo offscreen;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        GTEST_SKIP() << "no offscreen video: " << SDL_GetError();
    }
    SDL_Window* window = SDL_CreateWindow("compositor", 0, 0, kWidth, kHeight,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        if (window) {
            SDL_DestroyWindow(window);
        }
        GTEST_SKIP() << "no accelerated renderer here: " << SDL_GetError();
    }
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(compositedMovie()), "");
    PictureCache cache;
    const FrameBuffer software = test::renderFrame(player, cache, kWidth, kHeight);
    bool premultiplied = false;
    expectClose(software, composite(renderer, player, &premultiplied));
    EXPECT_TRUE(premultiplied);
    {
        SCOPED_TRACE("kept in the canvas");
        expectPartsAsWhole(renderer, renderer);
    }
    SDL_Window* other =
        SDL_CreateWindow("whole", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* otherRenderer =
        other ? SDL_CreateRenderer(other, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (otherRenderer) {
        SCOPED_TRACE("kept where drawn");
        expectPartsAsWhole(renderer, otherRenderer);
        SDL_DestroyRenderer(otherRenderer);
    }
    if (other) {
        SDL_DestroyWindow(other);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace reel
