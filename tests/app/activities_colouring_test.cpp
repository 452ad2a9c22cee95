// The colouring page: swatches, painting, and the wiper's restart.

#include <gtest/gtest.h>

#include "tests/app/activities_support.h"

namespace kidney::activity_test {
namespace {

using reel::ColorTransform;

constexpr uint32_t kWhite = 0xFFFFFF;

struct Page {
    Page() { EXPECT_EQ(app.start(colouringMovie()), ""); }

    reel::Clip& page() { return need(app.root().children().front()->asClip(), "page"); }
    reel::DisplayObject& at(const std::string& name) {
        return need(page().childByName(name), name);
    }
    reel::Clip& wiper() { return need(page().child<reel::Clip>("visker"), "visker"); }
    const ColorTransform& colour(const std::string& name) { return at(name).colorTransform(); }
    void tap(const std::string& name) { app.tapOn(at(name)); }
    // Each of the 38 objects in the flat colour `rgb`.
    bool allObjects(uint32_t rgb) {
        for (const char* name : farve1_1::objectNames()) {
            if (colour(name) != ColorTransform::flat(rgb)) {
                return false;
            }
        }
        return true;
    }

    ActivityPlayer app;
};

TEST(Colouring, PaintingTakesTheCurrentColourAndKeepsIt) {
    Page s;
    s.tap("vaeg1");  // no swatch yet: white
    EXPECT_EQ(s.colour("vaeg1"), ColorTransform::flat(kWhite));
    EXPECT_TRUE(s.colour("penselSpids").isIdentity());  // the set-up colours nothing

    s.tap("btn5");
    EXPECT_EQ(s.colour("penselSpids"), ColorTransform::flat(swatchColour(5)));
    // A tap on a part of gulv paints the whole object, not the part.
    reel::DisplayObject& tile =
        need(need(s.page().child<reel::Container>("gulv"), "gulv").childByName("flise"), "flise");
    ASSERT_EQ(s.app.tapOn(s.at("gulv")), &tile);
    EXPECT_EQ(s.colour("gulv"), ColorTransform::flat(swatchColour(5)));
    EXPECT_TRUE(tile.colorTransform().isIdentity());

    s.tap("btn9");  // a later swatch leaves what is painted alone
    EXPECT_EQ(s.colour("gulv"), ColorTransform::flat(swatchColour(5)));
    EXPECT_EQ(s.colour("vaeg1"), ColorTransform::flat(kWhite));
    s.tap("stole");
    EXPECT_EQ(s.colour("stole"), ColorTransform::flat(swatchColour(9)));
    EXPECT_EQ(s.colour("btn5"), ColorTransform::flat(swatchColour(5)));  // swatches keep theirs
    EXPECT_EQ(s.colour("btn9"), ColorTransform::flat(swatchColour(9)));
    EXPECT_TRUE(s.colour("vaeg2").isIdentity());
}

TEST(Colouring, ASwatchGivesTheColourItsOwnTransformAdds) {
    struct Case {
        const char* what;
        ColorTransform swatch;
        uint32_t paints;
    };
    ColorTransform scaled;  // scales the drawing, adds nothing
    scaled.redMultiplier = 0.5;
    const Case cases[] = {
        {"a flat colour", ColorTransform::flat(0x3366CC), 0x3366CC},
        {"no colour transform", ColorTransform{}, 0x000000},
        {"multipliers only", scaled, 0x000000},
        {"half a tint of white", ColorTransform::tint(0xFFFFFF, 0.5), 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Page s;
        s.at("btn3").setColorTransform(c.swatch);
        s.tap("btn3");
        s.tap("lampe");
        EXPECT_EQ(s.colour("lampe"), ColorTransform::flat(c.paints));
        EXPECT_EQ(s.colour("penselSpids"), ColorTransform::flat(c.paints));
    }
    Page s;  // the movie's own btn24 is flat black: its offsets add nothing
    s.tap("btn24");
    s.tap("lampe");
    EXPECT_EQ(s.colour("lampe"), ColorTransform::flat(0x000000));
}

TEST(Colouring, ARestartHidesTheButtonWhileWipingAndWhitensEverythingAtTheEnd) {
    Page s;
    s.tap("btn7");
    for (const char* name : {"gulv", "mor_haar", "stole"}) {
        s.tap(name);
    }
    ASSERT_EQ(s.wiper().currentFrame(), 1);
    ASSERT_FALSE(s.wiper().isPlaying());
    s.tap("restart");
    for (int frame = 2; frame <= 100; ++frame) {
        s.app.tick();
        ASSERT_EQ(s.wiper().currentFrame(), frame);
        EXPECT_EQ(s.at("restart").visible(), frame < 3 || frame >= 80) << "frame " << frame;
        if (frame == 50) {  // painted while the wiper runs: whitened too
            s.tap("doer");
            EXPECT_EQ(s.colour("doer"), ColorTransform::flat(swatchColour(7)));
        }
        EXPECT_EQ(s.allObjects(kWhite), frame == 100) << "frame " << frame;
    }
    s.app.tick();
    EXPECT_EQ(s.wiper().currentFrame(), 1);
    EXPECT_FALSE(s.wiper().isPlaying());
    EXPECT_TRUE(s.at("restart").visible());
    // The brush tip and the current colour are kept; swatches are never whitened.
    EXPECT_EQ(s.colour("penselSpids"), ColorTransform::flat(swatchColour(7)));
    EXPECT_EQ(s.colour("btn7"), ColorTransform::flat(swatchColour(7)));
    s.tap("gulv");
    EXPECT_EQ(s.colour("gulv"), ColorTransform::flat(swatchColour(7)));
}

TEST(Colouring, TapsOnRestartDuringAWipeStartNoSecondOne) {
    Page s;
    s.tap("restart");
    s.app.tick(10);
    s.tap("restart");  // hidden: the tap reaches nothing
    s.app.tick(75);
    ASSERT_EQ(s.wiper().currentFrame(), 86);
    s.tap("restart");  // shown again, the wipe goes on from where it stands
    s.app.tick();
    EXPECT_EQ(s.wiper().currentFrame(), 87);
    s.app.tick(13);
    ASSERT_EQ(s.wiper().currentFrame(), 100);
    EXPECT_TRUE(s.allObjects(kWhite));
    s.app.tick();
    s.tap("btn2");
    s.tap("gulv");
    s.app.tick(200);  // resting: nothing is whitened again
    EXPECT_EQ(s.wiper().currentFrame(), 1);
    EXPECT_EQ(s.colour("gulv"), ColorTransform::flat(swatchColour(2)));
}

TEST(Colouring, TheHookTakesTheWipersLastFrameWhateverItHeld) {
    Page s;
    bool old = false;
    s.wiper().setFrameScript(100, [&old] { old = true; });
    s.tap("restart");
    s.app.tick(99);
    EXPECT_FALSE(old);
    EXPECT_TRUE(s.allObjects(kWhite));
}

}  // namespace
}  // namespace kidney::activity_test
