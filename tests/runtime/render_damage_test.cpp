// Frames redrawn only where they changed: FrameDamage finds the rectangles, and the renderer's
// frame redrawn in them is, byte for byte, the frame drawn whole.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/render/affine_blit.h"
#include "runtime/render/frame_damage.h"
#include "tests/runtime/render_scene.h"

namespace reel {
namespace {

// Tests partial redrawing by comparing it with a known full result. One test steps a live scene
// and checks a kept frame, patched by renderChanged, against one rendered from scratch; another
// composites a single turned picture in tiles; the last gives hand-made item lists straight to
// FrameDamage. FrameDamage remembers the list of its last call, so call order matters: a first
// call primes it, and later ones report differences from the call before.
bool operator==(const FrameBuffer& a, const FrameBuffer& b) {
    return a.width() == b.width() && a.height() == b.height() && a.stride() == b.stride() &&
           std::memcmp(a.words(), b.words(), a.bytes()) == 0;
}

// Pictures of every way a frame draws one: copied, scaled, turned, faded, tinted, on a backdrop
// that leaves the stage's own white showing.
LoadedMoviePtr varied() {
    test::MovieBuilder b;
    int backdrop = b.picture("backdrop", {0, 0, 700, 500});
    int box = b.picture("box", {0, 0, 120, 90});
    int disc = b.picture("disc", {0, 0, 100, 100});
    int root = b.clip("root", 1);
    b.place(root, backdrop, "backdrop", 1, 1, 40, 30);
    b.place(root, box, "copied", 1, 1, 100, 100);
    b.place(root, box, "scaled", 1, 1, 300, 120).keys[0].scaleX = 1.7;
    Placement& turned = b.place(root, disc, "turned", 1, 1, 520, 300);
    turned.keys[0].rotation = 25;
    b.place(root, disc, "faded", 1, 1, 600, 500).keys[0].alpha = 0.6;
    b.place(root, box, "tinted", 1, 1, 200, 420).color = ColorTransform::tint(0x2040FF, 0.5);
    return test::prepared(
        b, root,
        {{"backdrop", test::filledRect(700, 500, "#c8e0f0")},
         {"box", test::svg(120, 90,
                           "<rect x='4' y='4' width='112' height='82' rx='12' fill='#e06020' "
                           "fill-opacity='0.85' stroke='#303030' stroke-width='3'/>")},
         {"disc", test::svg(100, 100,
                            "<circle cx='50' cy='50' r='44' fill='#20a060'/>"
                            "<rect x='10' y='45' width='80' height='10' fill='#ffee00'/>")}});
}

TEST(RenderDamage, AFrameRedrawnWhereItChangedIsTheFrameDrawnWhole) {
    Player player(deterministicOptions());
    ASSERT_EQ(player.startMain(varied()), "");
    Clip& root = *player.mainRoot();
    // Looks the object up when a step runs, not when the table is built; the names are those given
    // in varied().
    auto at = [&](const char* name) { return root.childByName(name); };
    struct Step {
        const char* what;
        std::function<void()> change;
        bool drawsNothing;
    };
    // Changes pile up, each step starting from the scene the last one left. The turn to 40 still
    // stands in the step after it, whose change is empty, so nothing may be drawn there.
    const std::vector<Step> steps = {
        {"the first frame", [] {}, false},
        {"nothing changed", [] {}, true},
        {"a copied picture moved by a pixel", [&] { at("copied")->setX(101); }, false},
        {"moved by a fraction", [&] { at("copied")->setX(131.4); }, false},
        {"a turned one turned further", [&] { at("turned")->setRotation(40); }, false},
        {"the same turn again", [] {}, true},
        {"a scaled one scaled", [&] { at("scaled")->setScale(1.7, 0.8); }, false},
        {"faded further", [&] { at("faded")->setAlpha(0.3); }, false},
        {"tinted otherwise",
         [&] { at("tinted")->setColorTransform(ColorTransform::tint(0xFF0000, 0.7)); }, false},
        {"hidden", [&] { at("copied")->setVisible(false); }, false},
        {"shown again", [&] { at("copied")->setVisible(true); }, false},
        {"brought to the top",
         [&] {
             DisplayObjectPtr backdrop = root.children().front();
             root.addChild(backdrop);
         },
         false},
        {"moved off the stage, partly", [&] { at("turned")->setX(990); }, false},
    };
    // The cache, damage and kept frame outlive the steps: renderChanged redraws only the changed
    // boxes and relies on kept still holding the previous frame.
    PictureCache cache;
    Renderer parts(cache);
    FrameDamage damage;
    FrameBuffer kept(900, 600);  // the stage with bars above and below
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const std::vector<PixelBox> drawn = parts.renderChanged(player, kept, damage);
        EXPECT_EQ(drawn.empty(), step.drawsNothing);
        // A new cache for each reference frame, so a stale picture in the shared cache can't
        // appear in both frames and go unnoticed.
        PictureCache fresh;
        const FrameBuffer whole = test::renderFrame(player, fresh, 900, 600);
        EXPECT_TRUE(kept == whole) << "the frame redrawn in parts differs from the whole";
    }
}

// A turned picture composited into a frame in parts (a window redraws where it changed, and
// that may cut through a picture) lands on the same pixels as composited whole.
TEST(RenderDamage, ATurnedPictureDrawnInPartsIsDrawnWhole) {
    FrameBuffer picture(90, 70);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha runs from 40 to 255 and the other bytes are fractions of it, so none exceeds
            // it, as premultiplied pixels require. At x 45, y 35 alpha is 40 + 420 % 216 = 244,
            // the others 122.
            const uint32_t a = static_cast<uint32_t>(40 + (x * 7 + y * 3) % 216);
            picture.words()[y * picture.stride() / 4 + x] =
                (a << 24) | ((a * x / 90) << 16) | ((a * y / 70) << 8) | (a / 2);
        }
    }
    picture.markDirty();
    const Matrix turn = Matrix{1, 0, 0, 1, 61.3, 17.6} * Matrix::compose(0, 0, 1.37, 0.91, 33);
    const PixelBox clip{10, 5, 180, 150};
    FrameBuffer whole(200, 160), parts(200, 160);
    compositeAffine(whole, picture, turn, 0.8, clip, clip);
    // The boxes tile the 200 by 160 frame without gap or overlap: columns 0 to 96, then 97 to 199
    // split at row 73. An overlap would blend the picture twice.
    for (const PixelBox& part :
         {PixelBox{0, 0, 97, 160}, PixelBox{97, 0, 103, 73}, PixelBox{97, 73, 103, 87}}) {
        compositeAffine(parts, picture, turn, 0.8, clip, part);
    }
    EXPECT_TRUE(whole == parts);
}

// An item that is moved but not turned or scaled. The address in source tells objects apart, and a
// new serial for the same source stands for changed pixels.
DamageItem item(const void* source, uint64_t serial, double x, double y, int size = 10) {
    return {source, serial, Matrix{1, 0, 0, 1, x, y}, size, size, 1};
}

TEST(RenderDamage, ChangedRectanglesOfAFrame) {
    const int a = 0, b = 0, c = 0;  // the objects the items stand for
    const PixelBox clip{0, 0, 400, 300};
    const PixelBox whole{0, 0, 400, 300};
    struct Case {
        const char* what;
        std::vector<DamageItem> next;
        std::vector<PixelBox> want;
    };
    // b spans 100 to 110 and c 105 to 115, so they overlap and their order in the list matters.
    const std::vector<DamageItem> first = {item(&a, 1, 10, 10), item(&b, 2, 100, 100),
                                           item(&c, 3, 105, 105)};
    // A box reaches two pixels past its item on each side: 10 to 20 becomes 8 to 22, a width of
    // 14. Moved to x 14 the item reaches 12 to 26, and joined with the old box that gives 8 to 26,
    // a width of 18.
    const std::vector<Case> cases = {
        {"the same again", first, {}},
        {"one moved: where it was and where it is, joined where they overlap",
         {item(&a, 1, 14, 10), item(&b, 2, 100, 100), item(&c, 3, 105, 105)},
         {{8, 8, 18, 14}}},
        {"other pixels in place",
         {item(&a, 9, 10, 10), item(&b, 2, 100, 100), item(&c, 3, 105, 105)},
         {{8, 8, 14, 14}}},
        {"one gone", {item(&b, 2, 100, 100), item(&c, 3, 105, 105)}, {{8, 8, 14, 14}}},
        {"one new",
         {first[0], first[1], first[2], item(&first, 4, 300, 200)},
         {{298, 198, 14, 14}}},
        {"two overlapping turned over",
         {item(&a, 1, 10, 10), item(&c, 3, 105, 105), item(&b, 2, 100, 100)},
         {{98, 98, 19, 19}}},
        {"cut to the clip",
         {first[0], first[1], first[2], item(&first, 4, 395, 295)},
         {{393, 293, 7, 7}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FrameDamage damage;
        // With nothing to compare against, the first call returns the whole frame and stores the
        // list k.next is compared with.
        ASSERT_EQ(damage.changed(400, 300, clip, 0, first), std::vector<PixelBox>{whole});
        EXPECT_EQ(damage.changed(400, 300, clip, 0, k.next), k.want);
    }

    // One tracker serves the calls below. Each repeats the arguments of the call before except for
    // what it tests, so only that can cause the full redraw.
    FrameDamage damage;
    damage.changed(400, 300, clip, 0, first);
    EXPECT_EQ(damage.changed(400, 300, clip, 1, first), std::vector<PixelBox>{whole})
        << "another backdrop";
    EXPECT_EQ(damage.changed(500, 300, {0, 0, 500, 300}, 1, first),
              (std::vector<PixelBox>{{0, 0, 500, 300}}))
        << "another size";
    damage.redrawAll();
    EXPECT_EQ(damage.changed(500, 300, {0, 0, 500, 300}, 1, first),
              (std::vector<PixelBox>{{0, 0, 500, 300}}))
        << "after redrawAll";

    // Many small changes far apart come out as at most kMaxRects rectangles, none overlapping,
    // covering every change.
    std::vector<DamageItem> many, moved;
    std::vector<int> objects(30);
    // Steps of 13 and 9 keep the changes apart: item 0, before and after its move, reaches x -2 to
    // 7, and item 1 starts at 11.
    for (size_t i = 0; i < objects.size(); ++i) {
        many.push_back(item(&objects[i], i, 13.0 * i, 9.0 * i, 4));
        moved.push_back(item(&objects[i], i, 13.0 * i + 1, 9.0 * i, 4));
    }
    // The size differs from the last call, so the result is the whole frame and is dropped; the
    // call only stores the list.
    damage.changed(400, 300, clip, 0, many);
    const std::vector<PixelBox> rects = damage.changed(400, 300, clip, 0, moved);
    ASSERT_LE(rects.size(), FrameDamage::kMaxRects);
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            EXPECT_FALSE(intersects(rects[i], rects[j]));
        }
    }
    for (const DamageItem& m : moved) {
        const PixelBox box = intersection(FrameDamage::reach(m), clip);
        // Summing the shares proves coverage only if the rectangles don't overlap, hence the check
        // above. The first moved item reaches from -1, -2 to 7, 6; the clip cuts that to 7 by 6,
        // so 42 pixels must be covered.
        long long covered = 0;
        for (const PixelBox& r : rects) {
            const PixelBox in = intersection(r, box);
            covered += static_cast<long long>(in.width) * in.height;
        }
        EXPECT_EQ(covered, static_cast<long long>(box.width) * box.height);
    }
}

}  // namespace
}  // namespace reel
