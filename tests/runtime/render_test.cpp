// The renderer: transforms, alpha, visibility and colour transforms as pixels, the stage fitted
// into outputs of any shape, screenshots as PNG.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "runtime/render/color_pixels.h"
#include "tests/runtime/render_scene.h"

namespace reel {
namespace {

using test::kBar;
using test::kRed;
using test::kWhite;
using test::near;

// Root holding clip "box" at (0, 0) holding picture "sq" (100 x 40, by default all red).
struct Scene {
    Player player{deterministicOptions()};
    // Kept for the life of the scene: each call of frame() makes a new renderer but hands it this
    // same cache.
    PictureCache cache;

    // The SVG passed in should fill the same 100 x 40 box, since the picture's bounds are fixed
    // here whatever the SVG holds.
    explicit Scene(const std::string& sqSvg = test::filledRect(100, 40, "#ff0000")) {
        test::MovieBuilder b;
        int sq = b.picture("sq", {0, 0, 100, 40});
        int box = b.clip("box", 1);
        b.place(box, sq, "sq", 1, 1);
        int root = b.clip("root", 1);
        b.place(root, box, "box", 1, 1);
        EXPECT_EQ(player.startMain(test::prepared(b, root, {{"sq", sqSvg}})), "");
    }
    // Looked up by name on each call and dereferenced unchecked, so the movie must have started
    // and the clip must still be on the root.
    Container& box() { return *player.mainRoot()->child<Container>("box"); }
    DisplayObject& sq() { return *box().childByName("sq"); }
    FrameBuffer frame(int width = 1024, int height = 768) {
        return test::renderFrame(player, cache, width, height);
    }
};

struct Probe {
    // Output pixels, not stage units; the two agree only for a 1024 x 768 frame.
    int x, y;
    Rgba want;
};

void expectProbes(const FrameBuffer& frame, const std::vector<Probe>& probes, int tolerance) {
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(frame.pixel(p.x, p.y), p.want, tolerance)) << "at " << p.x << "," << p.y;
    }
}

TEST(RenderTransforms, PositionScaleRotationAndNesting) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        std::vector<Probe> probes;
    };
    // Bounds are half open: at the origin the picture fills columns 0 to 99 and rows 0 to 39, so
    // (99, 39) is its last red pixel and (100, 0) is already stage.
    const std::vector<Case> cases = {
        {"untouched",
         [](Scene&) {},
         {{0, 0, kRed}, {99, 39, kRed}, {100, 0, kWhite}, {0, 40, kWhite}}},
        {"position",
         [](Scene& s) { s.sq().setPosition(200, 100); },
         {{200, 100, kRed},
          {299, 139, kRed},
          {199, 100, kWhite},
          {300, 139, kWhite},
          {200, 99, kWhite},
          {200, 140, kWhite}}},
        {"scale",
         [](Scene& s) {
             // 100 x 40 becomes 200 x 20, covering x 100 to 299 and y 100 to 119. The position
             // itself is not scaled.
             s.sq().setPosition(100, 100);
             s.sq().setScale(2, 0.5);
         },
         {{100, 100, kRed}, {299, 119, kRed}, {300, 110, kWhite}, {150, 120, kWhite}}},
        // Clockwise: the picture's x axis turns to point down the stage.
        {"rotation 90",
         [](Scene& s) {
             // A point (x, y) of the picture lands on (300 - y, 300 + x), so the red box spans x
             // 260 to 300 and y 300 to 400. The probes stay a pixel or more away from the edges,
             // where rotation may leave partly covered pixels.
             s.sq().setPosition(300, 300);
             s.sq().setRotation(90);
         },
         {{261, 301, kRed},
          {298, 398, kRed},
          {301, 350, kWhite},
          {258, 350, kWhite},
          {280, 402, kWhite},
          {280, 297, kWhite}}},
        {"rotation 180",
         [](Scene& s) {
             // Both axes flip about the picture's origin, so the box lies up and to the left of
             // (500, 500): x 400 to 500, y 460 to 500.
             s.sq().setPosition(500, 500);
             s.sq().setRotation(180);
         },
         {{401, 461, kRed}, {498, 498, kRed}, {502, 480, kWhite}, {450, 458, kWhite}}},
        {"nested: the parent's transform applies first",
         [](Scene& s) {
             // The parent's scale also acts on the child's position: the corner is at 100 + 2 x 10
             // = 120 across and 2 x 10 = 20 down, and the size is 200 x 80. The far edges are
             // therefore at 320 and 100.
             s.box().setPosition(100, 0);
             s.box().setScale(2, 2);
             s.sq().setPosition(10, 10);
         },
         {{120, 20, kRed},
          {319, 99, kRed},
          {320, 50, kWhite},
          {119, 50, kWhite},
          {200, 100, kWhite}}},
        {"nested rotation turns the child about the parent's origin",
         [](Scene& s) {
             // The child's offset of 50 along x turns into 50 down the stage. A picture point (x,
             // y) lands on (600 - y, 150 + x), giving x 560 to 600 and y 150 to 250.
             s.box().setPosition(600, 100);
             s.box().setRotation(90);
             s.sq().setPosition(50, 0);
         },
         {{580, 152, kRed},
          {562, 248, kRed},
          {580, 147, kWhite},
          {580, 252, kWhite},
          {557, 200, kWhite},
          {602, 200, kWhite}}},
    };
    // Each case gets a new scene, so no transform carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setUp(s);
        expectProbes(s.frame(), c.probes, 3);
    }
}

TEST(RenderAlpha, MultipliedThroughNestingAndHiddenNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        Rgba want;  // at the middle of the picture
    };
    // Red over white at opacity o: (255, 255 (1 - o), 255 (1 - o)).
    const std::vector<Case> cases = {
        {"alpha 0.5", [](Scene& s) { s.sq().setAlpha(0.5); }, {255, 128, 128, 255}},
        {"nested 0.5 x 0.5",
         [](Scene& s) {
             // The opacities multiply to 0.25, which leaves 255 x 0.75 = 191 in green and blue.
             s.box().setAlpha(0.5);
             s.sq().setAlpha(0.5);
         },
         {255, 191, 191, 255}},
        {"alpha and the colour transform's alpha multiplier",
         [](Scene& s) {
             // Opacity can come from the alpha property or from a colour transform, and the two
             // multiply across levels: 0.5 on the box and 0.5 on the picture give the same 0.25 as
             // two alphas.
             ColorTransform half;
             half.alphaMultiplier = 0.5;
             s.box().setColorTransform(half);
             s.sq().setAlpha(0.5);
         },
         {255, 191, 191, 255}},
        {"alpha 0", [](Scene& s) { s.sq().setAlpha(0); }, kWhite},
        {"hidden", [](Scene& s) { s.sq().setVisible(false); }, kWhite},
        {"hidden parent", [](Scene& s) { s.box().setVisible(false); }, kWhite},
        {"shown again",
         [](Scene& s) {
             // Both calls come before the frame is drawn, so only the last value may count.
             s.sq().setVisible(false);
             s.sq().setVisible(true);
         },
         kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setUp(s);
        // (50, 20) is the centre of the 100 x 40 picture, well away from its edges.
        EXPECT_TRUE(near(s.frame().pixel(50, 20), c.want, 1));
    }
}

TEST(RenderColor, TintsFlatColoursAndContainerTransforms) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> setUp;
        Rgba want;
    };
    ColorTransform blackInside = ColorTransform::flat(0x000000);
    const std::vector<Case> cases = {
        {"tint of white at 0.5",
         [](Scene& s) { s.sq().setColorTransform(ColorTransform::tint(0xFFFFFF, 0.5)); },
         {255, 128, 128, 255}},
        {"tint at 0 shows the picture as drawn",
         [](Scene& s) { s.sq().setColorTransform(ColorTransform::tint(0x00FF00, 0)); }, kRed},
        {"a container's tint colours what it holds",
         [](Scene& s) { s.box().setColorTransform(ColorTransform::tint(0xFFFFFF, 0.5)); },
         {255, 128, 128, 255}},
        {"nested transforms concatenate",
         [blackInside](Scene& s) {
             // The child's transform applies first: red turns black, then the box's tint moves
             // black halfway to white, giving 128. In the opposite order the flat black would come
             // last and the result would be black.
             s.sq().setColorTransform(blackInside);
             s.box().setColorTransform(ColorTransform::tint(0xFFFFFF, 0.5));
         },
         {128, 128, 128, 255}},
        {"offsets of a swatch",
         [](Scene& s) {
             // Multipliers and offsets act per channel on (255, 0, 0): red is 127.5, rounded to
             // 128, green is 0 + 40, and blue is 0 - 20, clamped to 0.
             ColorTransform ct;
             ct.redMultiplier = 0.5;
             ct.greenOffset = 40;
             ct.blueOffset = -20;
             s.sq().setColorTransform(ct);
         },
         {128, 40, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        c.setUp(s);
        EXPECT_EQ(s.frame().pixel(50, 20), c.want);
    }
}

// A flat colour shows the whole shape in that one colour: every opaque pixel exactly, the
// transparent ones untouched, the edges keeping their coverage.
TEST(RenderColor, FlatColourOverAnyShape) {
    const std::string shape = test::svg(
        100, 40,
        "<defs><linearGradient id='g'><stop offset='0' stop-color='#0000ff'/>"
        "<stop offset='1' stop-color='#00ff00'/></linearGradient></defs>"
        "<ellipse cx='50' cy='20' rx='45' ry='18' fill='url(#g)' stroke='#333' "
        "stroke-width='3'/><circle cx='85' cy='8' r='6' fill='#000' fill-opacity='0.5'/>");
    Scene s(shape);
    s.sq().setColorTransform(ColorTransform::flat(0xFF8800));
    FrameBuffer frame = s.frame();
    // The same shape without the transform serves as the reference: it shows which pixels the
    // picture touches at all.
    Scene plain(shape);
    FrameBuffer drawn = plain.frame();
    int opaque = 0, edge = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            Rgba before = drawn.pixel(x, y), after = frame.pixel(x, y);
            if (before == kWhite) {
                EXPECT_EQ(after, kWhite) << x << "," << y;  // nothing drawn here
                continue;
            }
            // Over the white stage, coverage c gives (255, 255 - c (255 - 136), 255 - 255 c).
            EXPECT_EQ(after.r, 255);
            // The flat colour has no blue, so blue alone reveals the coverage. With blue at 127,
            // coverage is 128 / 255, about 0.5, and green should be near 255 - 0.5 x 119 = 195.
            double coverage = (255 - after.b) / 255.0;
            EXPECT_NEAR(after.g, 255 - coverage * (255 - 136), 1.5) << x << "," << y;
            // The small half-transparent circle counts as edge where it lies outside the ellipse,
            // because the stage shows through it there.
            ++(after.b == 0 ? opaque : edge);
        }
    }
    // Without these lower bounds a picture that drew nothing would pass, as the loop would skip
    // every pixel.
    EXPECT_GT(opaque, 1000);
    EXPECT_GT(edge, 20);
    EXPECT_EQ(frame.pixel(50, 20), (Rgba{255, 136, 0, 255}));
}

// The per-pixel transform on premultiplied pixels: un-premultiply, transform, premultiply.
TEST(RenderColor, PixelTransformKeepsTransparency) {
    struct Case {
        Rgba in;
        ColorTransform ct;
        Rgba want;
    };
    // An alpha change must leave the colour alone: alpha 200 halves to 100, and 100 + 64 gives
    // 164, with the same red, green and blue read back.
    ColorTransform halfAlpha;
    halfAlpha.alphaMultiplier = 0.5;
    ColorTransform alphaUp;
    alphaUp.alphaOffset = 64;
    const std::vector<Case> cases = {
        {{10, 20, 30, 255}, ColorTransform::flat(0xFF8800), {255, 136, 0, 255}},
        {{10, 20, 30, 128}, ColorTransform::flat(0xFF8800), {255, 136, 0, 128}},
        {{200, 100, 50, 3}, ColorTransform::flat(0xFF8800), {255, 136, 0, 3}},
        {{255, 0, 0, 255}, ColorTransform::tint(0xFFFFFF, 0.5), {255, 128, 128, 255}},
        {{0, 0, 0, 0}, ColorTransform::flat(0xFF8800), {0, 0, 0, 0}},
        {{0, 0, 0, 0}, alphaUp, {0, 0, 0, 0}},  // nothing drawn stays nothing
        {{40, 80, 120, 100}, alphaUp, {40, 80, 120, 164}},
        {{40, 80, 120, 200}, halfAlpha, {40, 80, 120, 100}},
    };
    for (const Case& c : cases) {
        FrameBuffer image(1, 1);
        uint32_t a = c.in.a;
        // Adding 127 rounds to the nearest value. At alpha 3 few steps remain: 136 x 3 / 255 is
        // 1.6, held as 2, which reads back as 170. Hence the wide tolerance for faint pixels.
        auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
        // A pixel is one 32-bit word with alpha in the top byte, then red, green and blue.
        image.words()[0] = (a << 24) | (pre(c.in.r) << 16) | (pre(c.in.g) << 8) | pre(c.in.b);
        // The word was written directly, not drawn, so the buffer has to be told before its
        // contents are used.
        image.markDirty();
        applyColorTransform(image, c.ct);
        // Premultiplied storage holds a low-alpha colour only roughly.
        int tolerance = c.want.a >= 100 ? 2 : 40;
        // Alpha is stored as it is, not multiplied by anything, so it must match exactly even
        // where the colour may drift.
        EXPECT_EQ(image.pixel(0, 0).a, c.want.a) << c.in;
        EXPECT_TRUE(near(image.pixel(0, 0), c.want, tolerance)) << c.in;
    }
}

TEST(RenderStage, FittedCentredWithBars) {
    struct Case {
        int width, height;
        double scale;
        int left, top, stageWidth, stageHeight;
    };
    // The scale is the smaller of width / 1024 and height / 768, and the space left over is split
    // evenly. For 1280 x 720 that is 0.9375, a stage 960 wide and (1280 - 960) / 2 = 160 on each
    // side.
    const std::vector<Case> cases = {
        {1024, 768, 1, 0, 0, 1024, 768},
        {1280, 720, 0.9375, 160, 0, 960, 720},   // bars left and right
        {800, 1000, 0.78125, 0, 200, 800, 600},  // bars above and below
        {2048, 1536, 2, 0, 0, 2048, 1536},
        {1366, 768, 1, 171, 0, 1024, 768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Scene s;
        s.sq().setPosition(512, 384);  // the middle of the stage
        // A renderer of its own is used instead of Scene::frame(), because the mapping is read
        // from it after render() has fitted the stage to this frame.
        Renderer renderer(s.cache);
        FrameBuffer frame(c.width, c.height);
        renderer.render(s.player, frame);
        const StageMapping& m = renderer.mapping();
        EXPECT_DOUBLE_EQ(m.scale, c.scale);
        EXPECT_EQ(m.left, c.left);
        EXPECT_EQ(m.top, c.top);
        EXPECT_EQ(m.width, c.stageWidth);
        EXPECT_EQ(m.height, c.stageHeight);

        // Taps map back: the output point of a stage point is that stage point again.
        for (StagePoint p : {StagePoint{0, 0}, StagePoint{512, 384}, StagePoint{1000, 700}}) {
            StagePoint out = m.toOutput(p.x, p.y);
            StagePoint back = m.toStage(out.x, out.y);
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
            EXPECT_TRUE(m.onStage(out.x, out.y));
        }
        // The picture's corner is at (512, 384), so this is its exact centre. At 1280 x 720 it
        // comes out at (686.875, 378.75), truncated to a pixel still deep in the red.
        StagePoint middle = m.toOutput(562, 404);  // inside the picture
        EXPECT_TRUE(
            near(frame.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)), kRed, 0));
        // The stage's first pixel must show the white background, not the bar colour, which pins
        // the left and top edges from inside.
        StagePoint corner = m.toOutput(0, 0);
        EXPECT_EQ(frame.pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)), kWhite);
        if (c.left > 0) {
            // The last pixel of the left bar and the first of the right one: 159 and 1120 for 1280
            // x 720. An error of one pixel in the fit shows up here.
            EXPECT_EQ(frame.pixel(c.left - 1, c.height / 2), kBar);
            EXPECT_EQ(frame.pixel(c.left + c.stageWidth, c.height / 2), kBar);
            EXPECT_FALSE(m.onStage(c.left - 1, c.height / 2.0));
        }
        // The same check turned upright: for 800 x 1000 the bars end at row 199 and begin again at
        // row 800.
        if (c.top > 0) {
            EXPECT_EQ(frame.pixel(c.width / 2, c.top - 1), kBar);
            EXPECT_EQ(frame.pixel(c.width / 2, c.top + c.stageHeight), kBar);
            EXPECT_FALSE(m.onStage(c.width / 2.0, c.top - 1));
        }
    }
}

// What lies under an opaque picture covering the whole stage is not drawn: it would only be
// painted over. Anything less than that (see-through, turned, short of an edge, faded, tinted
// towards transparency) leaves it drawn.
TEST(RenderStage, WhatAnOpaqueBackdropCoversIsNotDrawn) {
    struct Case {
        const char* what;
        std::function<void(DisplayObject& top)> change;
        std::string topSvg;
        bool covered;
        Rect topBounds = {0, 0, 1024, 768};
    };
    const std::string blue = test::filledRect(1024, 768, "#0000ff");
    // Placed from (-60, -40), it reaches (1084, 808) and so overlaps the stage on all four sides.
    const std::string big = test::filledRect(1144, 848, "#0000ff");
    // The bottom 68 rows stay transparent, and the lower picture, placed at y 740, lies in that
    // strip. Covering bounds alone is not enough; the pixels must be opaque too.
    const std::string holed = test::svg(1024, 768, "<rect width='1024' height='700' fill='#00f'/>");
    const std::vector<Case> cases = {
        {"opaque, the stage's size", [](DisplayObject&) {}, blue, true},
        {"larger than the stage", [](DisplayObject&) {}, big, true, {-60, -40, 1144, 848}},
        {"one pixel short", [](DisplayObject& t) { t.setPosition(1, 0); }, blue, false},
        {"faded", [](DisplayObject& t) { t.setAlpha(0.99); }, blue, false},
        {"turned",
         [](DisplayObject& t) {
             // Even at double size, one degree about the top left corner drops the upper edge by
             // about 18 pixels at the stage's right side, leaving a thin wedge uncovered.
             t.setScale(2, 2);
             t.setRotation(1);
         },
         blue, false},
        {"tinted see-through",
         [](DisplayObject& t) {
             // The last number is the alpha offset: it takes opaque pixels from 255 to 245, enough
             // to let the lower picture show through.
             t.setColorTransform({1, 1, 1, 1, 0, 0, 0, -10});
         },
         blue, false},
        {"with a transparent strip", [](DisplayObject&) {}, holed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player player(deterministicOptions());
        test::MovieBuilder b;
        int under = b.picture("under", {0, 0, 100, 40});
        int top = b.picture("top", c.topBounds);
        int root = b.clip("root", 1);
        b.place(root, under, "under", 1, 1, 10, 740);
        b.place(root, top, "top", 1, 1);
        ASSERT_EQ(
            player.startMain(test::prepared(
                b, root, {{"under", test::filledRect(100, 40, "#ff0000")}, {"top", c.topSvg}})),
            "");
        // The display objects exist only once the movie has started, so the change comes after
        // startMain.
        c.change(*player.mainRoot()->childByName("top"));
        PictureCache cache;
        Renderer renderer(cache);
        // One renderer and cache serve both sizes, so the decision must hold again after a change
        // of resolution. The 4:3 frame leaves no bars.
        for (int width : {1024, 2048}) {
            FrameBuffer frame(width, width * 3 / 4);
            renderer.render(player, frame);
            // The expected counts are the same on the second pass, so the statistics must describe
            // one render and not add up.
            EXPECT_EQ(renderer.lastStats().picturesCovered, c.covered ? 1 : 0) << width;
            EXPECT_EQ(renderer.lastStats().picturesDrawn, c.covered ? 1 : 2) << width;
            if (c.covered) {
                const int k = width / 1024;
                // This point lies inside the lower picture, which spans x 10 to 110 from y 740
                // down, so red here would mean that the backdrop is missing.
                EXPECT_TRUE(near(frame.pixel(50 * k, 760 * k), Rgba{0, 0, 255, 255}, 0)) << width;
            }
        }
    }
}

// Only a picture's inked box is blended, and a picture with no ink is not drawn at all: the
// edges of the ink come out as they would with the whole picture drawn.
TEST(RenderStage, OnlyWhatAPictureInksIsDrawn) {
    struct Case {
        const char* what;
        std::string topSvg;
        double alpha;
        Rgba ink;  // over blue
    };
    const std::string inked =
        test::svg(100, 40, "<rect x='30' y='10' width='40' height='20' fill='#f00'/>");
    // The rectangle fills the picture but has zero opacity, so the SVG has content and still
    // leaves no ink.
    const std::string blank = test::svg(100, 40, "<rect width='100' height='40' opacity='0'/>");
    const Rgba blue{0, 0, 255, 255};
    const std::vector<Case> cases = {
        {"inked in its middle", inked, 1, kRed},
        {"inked in its middle, half faded", inked, 0.5, {128, 0, 127, 255}},
        {"nothing inked", blank, 1, blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player player(deterministicOptions());
        test::MovieBuilder b;
        int under = b.picture("under", {0, 0, 100, 40});
        int top = b.picture("top", {0, 0, 100, 40});
        int root = b.clip("root", 1);
        b.place(root, under, "under", 1, 1);
        b.place(root, top, "top", 1, 1);
        ASSERT_EQ(
            player.startMain(test::prepared(
                b, root, {{"under", test::filledRect(100, 40, "#0000ff")}, {"top", c.topSvg}})),
            "");
        player.mainRoot()->childByName("top")->setAlpha(c.alpha);
        PictureCache cache;
        Renderer renderer(cache);
        // At twice the size the inked box runs from (60, 20) to (140, 60), so the bounds have to
        // follow the output's resolution.
        for (int k : {1, 2}) {
            FrameBuffer frame(1024 * k, 768 * k);
            renderer.render(player, frame);
            // In these cases the ink equals the blue below only when the top picture is blank, so
            // the comparison picks out that case.
            EXPECT_EQ(renderer.lastStats().picturesBlank, c.ink == blue ? 1 : 0) << k;
            // Two opposite corners just inside the ink, then one pixel beyond each of its four
            // sides. A box cut too tight loses the first pair.
            const std::vector<Probe> probes = {
                {30 * k, 10 * k, c.ink},    {70 * k - 1, 30 * k - 1, c.ink},
                {30 * k - 1, 10 * k, blue}, {70 * k, 30 * k - 1, blue},
                {30 * k, 10 * k - 1, blue}, {70 * k - 1, 30 * k, blue},
            };
            expectProbes(frame, probes, 1);
        }
    }
}

// Pictures are rasterised at the output's resolution: on a screen twice the stage's size a
// picture's edge is as sharp as at 1:1, not an enlarged blur.
TEST(RenderStage, SharpAtTheOutputsResolution) {
    // The half-unit inset puts the edges at stage x 100.5 and 199.5, which are whole pixels, 201
    // and 399, at double size. Drawn at 1:1 and enlarged, those half-covered columns would come
    // out pink.
    Scene s(test::svg(100, 40, "<rect x='0.5' width='99' height='40' fill='#ff0000'/>"));
    s.sq().setPosition(100, 100);
    FrameBuffer frame = s.frame(2048, 1536);
    EXPECT_EQ(frame.pixel(201, 250), kRed);  // stage x 100.5: the rectangle's left edge
    EXPECT_EQ(frame.pixel(200, 250), kWhite);
    EXPECT_EQ(frame.pixel(398, 250), kRed);
    EXPECT_EQ(frame.pixel(399, 250), kWhite);
}

TEST(RenderStage, ContentOffTheStageIsNotShown) {
    Scene s;
    // Here the scale is 0.9375 and the left bar 160 wide. Unclipped, the picture would start near
    // x 113, so the probe at 150 falls on its hidden half and the one at 165 on its visible half.
    s.sq().setPosition(-50, 100);  // half off the stage's left edge
    Renderer renderer(s.cache);
    FrameBuffer frame(1280, 720);
    renderer.render(s.player, frame);
    EXPECT_EQ(frame.pixel(150, 110), kBar);
    EXPECT_TRUE(near(frame.pixel(165, 110), kRed, 0));

    s.sq().setPosition(2000, 100);  // wholly off: not even rasterised
    // The scene's own cache has already served the first render, so a new one is needed for the
    // rasterised count to start at zero.
    PictureCache fresh;
    Renderer other(fresh);
    other.render(s.player, frame);
    EXPECT_EQ(other.lastStats().picturesCulled, 1);
    EXPECT_EQ(fresh.stats().rasterised, 0u);
}

// Labels are SVG text: without a font librsvg silently draws nothing.
TEST(RenderStage, DrawsSvgText) {
    Scene s(test::svg(100, 40,
                      "<text x='4' y='32' font-family='DejaVu Sans, sans-serif' "
                      "font-size='30' fill='#000'>Kør</text>"));
    FrameBuffer frame = s.frame();
    int dark = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Counts clearly dark pixels instead of comparing letter shapes, which depend on the
            // font that is installed.
            dark += frame.pixel(x, y).g < 64;
        }
    }
    EXPECT_GT(dark, 100);
}

TEST(RenderPng, WritesWhatWasDrawn) {
    Scene s;
    s.sq().setPosition(10, 10);
    // A quarter of the way to blue gives about (191, 0, 64). All three channels differ, so swapped
    // red and blue in the file would be noticed.
    s.sq().setColorTransform(ColorTransform::tint(0x0000FF, 0.25));
    FrameBuffer frame = s.frame(320, 240);
    auto path = std::filesystem::temp_directory_path() / "reel_render_test.png";
    ASSERT_EQ(writePng(frame, path.string()), "");
    FrameBuffer back;
    ASSERT_EQ(readPng(path.string(), back), "");
    ASSERT_EQ(back.width(), 320);
    ASSERT_EQ(back.height(), 240);
    // Every third pixel in each direction is compared; the picture, scaled by 0.3125 to about 31 x
    // 12 pixels, still gets several samples.
    for (int y = 0; y < 240; y += 3) {
        for (int x = 0; x < 320; x += 3) {
            ASSERT_EQ(back.pixel(x, y), frame.pixel(x, y)) << x << "," << y;
        }
    }
    std::filesystem::remove(path);

    // Failures come back as text and an empty string means success. The write error must also name
    // the path, so that whoever reads it knows which file failed.
    std::string fault = writePng(frame, "/nonexistent-dir/x.png");
    EXPECT_NE(fault.find("/nonexistent-dir/x.png"), std::string::npos) << fault;
    EXPECT_NE(readPng("/nonexistent-dir/x.png", back), "");
}

}  // namespace
}  // namespace reel
