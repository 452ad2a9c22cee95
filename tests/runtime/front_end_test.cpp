// The front ends' one core: where a tap at an output point goes (one rule for an app that is
// inactive or quits), the activation edge, and the mix run silently while nothing pulls it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/headless/headless_app_runtime.h"
#include "runtime/core/player.h"
#include "tests/runtime/movie_builder.h"

namespace reel {
namespace {

// A root covered by a button: records the taps at their stage point and the lifecycle.
class Root : public Clip {
  public:
    Root(std::vector<std::string>* lines, AppRuntime* runtime)
        : m_lines(lines), m_runtime(runtime) {}
    void onCreate() override { bindFrame(1, &Root::setUp); }
    void setUp() {
        stop();
        childByName("cover")->addTapHandler(this, &Root::onTap);
        m_runtime->onActivate(this, &Root::activated);
        m_runtime->onDeactivate(this, &Root::deactivated);
    }
    void onTap(const TapEvent& e) {
        m_lines->push_back("tap " + std::to_string(static_cast<int>(e.stageX)) + "," +
                           std::to_string(static_cast<int>(e.stageY)));
    }
    void activated() { m_lines->push_back("activate"); }
    void deactivated() { m_lines->push_back("deactivate"); }

  private:
    std::vector<std::string>* m_lines;
    AppRuntime* m_runtime;
};

struct Shown {
    std::vector<std::string> lines;
    HeadlessAppRuntime runtime;
    Player player{interactiveOptions()};
    FrontEnd core{player, runtime};

    Shown() {
        test::MovieBuilder b("test");
        b.sound("tone", 0.5);
        int cover = b.button("cover", {0, 0, 1024, 768});
        int root = b.clip("root", 1, "Root");
        b.place(root, cover, "cover", 1, 1);
        player.classes().define("test::Root",
                                [this] { return std::make_shared<Root>(&lines, &runtime); });
        EXPECT_EQ(player.startMain(b.build(root)), "");
    }
};

TEST(FrontEnd, TapsLandWhereTheStageIsShownAndNowhereWhileInactiveOrQuitting) {
    struct Case {
        const char* what;
        std::function<void(Shown&)> steps;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"an output of the stage's size",
         [](Shown& s) { s.core.tap(100, 200, 1024, 768); },
         {"tap 100,200"}},
        {"an output of half its size",
         [](Shown& s) { s.core.tap(50, 100, 512, 384); },
         {"tap 100,200"}},
        // 1024 x 600: the stage is 800 x 600 from x = 112, bars on both sides.
        {"beside the bars",
         [](Shown& s) { s.core.tap(112 + 400, 300, 1024, 600); },
         {"tap 512,384"}},
        {"on a bar",
         [](Shown& s) {
             EXPECT_FALSE(s.core.tap(50, 300, 1024, 600));
             EXPECT_FALSE(s.core.tap(1000, 300, 1024, 600));
         },
         {}},
        {"inactive, then active again",
         [](Shown& s) {
             EXPECT_TRUE(s.core.setActive(false));
             EXPECT_FALSE(s.core.setActive(false));
             EXPECT_FALSE(s.core.tap(100, 200, 1024, 768));
             EXPECT_TRUE(s.core.setActive(true));
             EXPECT_TRUE(s.core.tap(100, 200, 1024, 768));
         },
         {"deactivate", "activate", "tap 100,200"}},
        {"already active", [](Shown& s) { EXPECT_FALSE(s.core.setActive(true)); }, {}},
        {"quitting",
         [](Shown& s) {
             s.runtime.quit();
             EXPECT_TRUE(s.core.quitting());
             EXPECT_FALSE(s.core.tap(100, 200, 1024, 768));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shown s;
        c.steps(s);
        EXPECT_EQ(s.lines, c.lines);
    }
}

TEST(FrontEnd, WhileNothingPullsTheMixEachTickRunsItsShare) {
    for (const bool pulled : {false, true}) {
        SCOPED_TRACE(pulled ? "pulled" : "not pulled");
        Shown s;
        s.core.setMixPulled(pulled);
        s.player.makeSound(*s.player.mainRoot(), "tone")->play();
        for (int i = 0; i < 13; ++i) {  // 0.54 s: a half-second sound has ended, if mixed
            s.core.tick();
        }
        EXPECT_EQ(s.player.sounding().size(), pulled ? 1u : 0u);
    }
}

TEST(FrontEnd, ActivationCountsTheTicksAfresh) {
    Shown s;
    EXPECT_EQ(s.core.ticksDue(1000), 1);
    s.core.setActive(false);
    s.core.setActive(true);
    // Seconds later: one tick at once, not the few a stall would run.
    EXPECT_EQ(s.core.nextTickMs(), 0);
    EXPECT_EQ(s.core.ticksDue(5000), 1);
}

}  // namespace
}  // namespace reel
