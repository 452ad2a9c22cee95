// A small scene compared with a recorded PNG. Set REEL_RECORD_GOLDEN=1 to record it again
// (then look at the PNG before committing it).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/runtime/render_scene.h"

namespace reel {
namespace {

const std::string kGolden = std::string(REEL_TEST_DATA) + "/golden/render_scene.png";

// A sky, a sun, a ball rotated and scaled inside a tinted, faded clip, a flat-coloured copy,
// and a button drawn from its look, shown at half the stage's size.
FrameBuffer drawScene() {
    test::MovieBuilder b;
    int sky = b.picture("sky", {0, 0, 1024, 768});
    int sun = b.picture("sun", {-60, -60, 120, 120});
    int ball = b.picture("ball", {-50, -50, 100, 100});
    int group = b.clip("group", 1);
    b.place(group, ball, "ball", 1, 1, 0, 0);
    b.place(group, ball, "ball2", 1, 1, 140, 20);
    int knap = b.button("knap", {0, 0, 200, 80});
    int label = b.picture("label", {0, 0, 200, 80});
    b.place(knap, label, "look", 1, 1);
    int root = b.clip("root", 1);
    b.place(root, sky, "sky", 1, 1);
    b.place(root, sun, "sun", 1, 1, 850, 150);
    b.place(root, group, "group", 1, 1, 300, 400);
    b.place(root, group, "flat", 1, 1, 300, 600);
    b.place(root, knap, "knap", 1, 1, 700, 620);
    const std::map<std::string, std::string> svgs = {
        {"sky", test::svg(1024, 768,
                          "<defs><linearGradient id='s' x2='0' y2='1'>"
                          "<stop offset='0' stop-color='#5ab4f0'/>"
                          "<stop offset='1' stop-color='#dff3ff'/></linearGradient></defs>"
                          "<rect width='1024' height='768' fill='url(#s)'/>"
                          "<rect y='640' width='1024' height='128' fill='#6cc46a'/>")},
        {"sun", test::svg(120, 120, "<circle cx='60' cy='60' r='55' fill='#ffd23f'/>")},
        {"ball", test::svg(100, 100,
                           "<circle cx='50' cy='50' r='46' fill='#e8463c' stroke='#7a1c16' "
                           "stroke-width='6'/><path d='M20 50 H80 M50 20 V80' stroke='#fff' "
                           "stroke-width='8'/>")},
        {"label", test::svg(200, 80,
                            "<rect x='4' y='4' width='192' height='72' rx='20' fill='#3a7bd5'/>"
                            "<path d='M80 20 L130 40 L80 60 Z' fill='#fff'/>")},
    };
    Player player(deterministicOptions());
    EXPECT_EQ(player.startMain(test::prepared(b, root, svgs)), "");
    Clip& r = *player.mainRoot();
    auto& g = *r.child<Container>("group");
    g.setColorTransform(ColorTransform::tint(0x2040FF, 0.4));
    g.setAlpha(0.8);
    g.childByName("ball")->setRotation(30);
    g.childByName("ball2")->setScale(1.5, 0.75);
    r.childByName("flat")->setColorTransform(ColorTransform::flat(0xFF8800));
    r.childByName("flat")->setRotation(-10);
    PictureCache cache;
    return test::renderFrame(player, cache, 512, 384);
}

TEST(RenderGolden, SmallScene) {
    FrameBuffer frame = drawScene();
    if (const char* record = std::getenv("REEL_RECORD_GOLDEN"); record && *record == '1') {
        std::filesystem::create_directories(std::filesystem::path(kGolden).parent_path());
        ASSERT_EQ(writePng(frame, kGolden), "");
        GTEST_SKIP() << "recorded " << kGolden;
    }
    FrameBuffer golden;
    ASSERT_EQ(readPng(kGolden, golden), "") << "record it with REEL_RECORD_GOLDEN=1";
    ASSERT_EQ(golden.width(), frame.width());
    ASSERT_EQ(golden.height(), frame.height());
    // Rasterisers may differ by a step at edges; a real fault moves far more than that.
    int off = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            off += !test::near(frame.pixel(x, y), golden.pixel(x, y), 6);
        }
    }
    EXPECT_LE(off, frame.width() * frame.height() / 500) << "pixels off the golden image";
}

}  // namespace
}  // namespace reel
