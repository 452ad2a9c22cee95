#include "platform/headless/headless_session.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/runtime/movie_builder.h"

namespace reel {
namespace {

struct TapCounter {
    int taps = 0;
    void onTap(const TapEvent&) { ++taps; }
};

// "tap X" as every headless driver means it: the centre of X when a tap there reaches it, else
// the first point of a 49 x 49 grid over its bounds, row by row; no tap when none reaches it.
TEST(HeadlessSession, TapsTheCentreElseTheFirstGridPointThatReachesTheObject) {
    struct Case {
        const char* what;
        std::optional<Rect> cover;  // a button placed over the target, in stage units
        std::optional<StagePoint> expected;
    };
    const Case cases[] = {
        {"nothing over it", std::nullopt, StagePoint{149, 149}},
        {"its centre covered", Rect{139, 139, 20, 20}, StagePoint{101, 101}},
        {"its top rows covered too", Rect{100, 100, 98, 60}, StagePoint{101, 161}},
        {"all of it covered", Rect{90, 90, 120, 120}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::MovieBuilder b;
        const int root = b.clip("root", 1);
        b.place(root, b.button("target", {0, 0, 98, 98}), "target", 1, 1, 100, 100);
        if (c.cover) {
            b.place(root, b.button("cover", {0, 0, c.cover->width, c.cover->height}), "cover", 1, 1,
                    c.cover->x, c.cover->y);
        }
        HeadlessSession session;
        ASSERT_EQ(session.player().startMain(b.build(root)), "");
        DisplayObject* target = session.player().mainRoot()->childByName("target");
        ASSERT_NE(target, nullptr);
        TapCounter counter;
        target->addTapHandler(&counter, &TapCounter::onTap);

        std::optional<StagePoint> p = tapPoint(session.player(), *target);
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (p) {
            EXPECT_NEAR(p->x, c.expected->x, 1e-9);
            EXPECT_NEAR(p->y, c.expected->y, 1e-9);
        }
        EXPECT_EQ(session.tap(*target), c.expected.has_value());
        EXPECT_EQ(counter.taps, c.expected ? 1 : 0);
    }
}

}  // namespace
}  // namespace reel
