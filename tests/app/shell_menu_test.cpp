// The topic menu on the small shell movie: two-tap selection, tints, the play arrow, preview
// sounds while narrating and after, opening, the info button, and the menu after a close.

#include <gtest/gtest.h>

#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using test::ShellPlayer;

const reel::ColorTransform kSelected = reel::ColorTransform::tint(0xFFFFFF, 0.5);
const reel::ColorTransform kPlain = reel::ColorTransform::tint(0xFFFFFF, 0);

// The selection as the menu shows it: which button has the selected tint, where the arrow is.
void expectSelected(ShellPlayer& sp, int n) {
    const std::string selected = "btn" + std::to_string(n);
    EXPECT_EQ(sp.shell().myBtnStatus.lock().get(), &sp.object(selected));
    for (int i = 1; i <= 7; ++i) {
        const std::string b = "btn" + std::to_string(i);
        EXPECT_EQ(sp.object(b).colorTransform(), i == n ? kSelected : kPlain) << b;
    }
    reel::DisplayObject& arrow = sp.object("play_pil");
    EXPECT_TRUE(arrow.visible());
    EXPECT_FALSE(arrow.takesTaps());
    EXPECT_EQ(arrow.x(), sp.object(selected).x());
    EXPECT_EQ(arrow.y(), sp.object(selected).y());
}

TEST(ShellMenu, FirstTapsSelectWithAPreviewOnlyOnceTheNarrationIsOver) {
    ShellPlayer sp;
    sp.toMenu();
    sp.tick(2);
    ASSERT_TRUE(sp.tap("btn3"));
    EXPECT_TRUE(sp.traced("Chosen: btn3"));
    expectSelected(sp, 3);
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"Menu_lyd"});  // the narration goes on
    ASSERT_TRUE(sp.tap("btn5"));
    expectSelected(sp, 5);
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"Menu_lyd"});

    sp.tick(test::kMenuNarrationFrames);  // past its second-to-last frame
    EXPECT_FALSE(sp.shell().intro_lyd_active);
    ASSERT_TRUE(sp.tap("btn1"));
    expectSelected(sp, 1);
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"AppSound01"});
    ASSERT_TRUE(sp.tap("btn2"));
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"AppSound02"});

    // A tap on the play arrow reaches the selected button under it, which opens its topic.
    reel::DisplayObject* selected = &sp.object("btn2");
    const reel::Rect r = sp.object("play_pil").stageBounds();
    EXPECT_EQ(sp.player().tapAt(r.x + r.width / 2, r.y + r.height / 2), selected);
    EXPECT_TRUE(sp.traced("Scene Array lenght: 5"));
}

TEST(ShellMenu, TheSecondTapOpensEvenWhileNarratingAndDisarmsTheMenu) {
    ShellPlayer sp;
    sp.toMenu();
    sp.tick(3);
    ASSERT_TRUE(sp.tap("btn6"));
    ASSERT_TRUE(sp.tap("btn6"));
    Shell& shell = sp.shell();
    const std::vector<std::string> opened{"Chosen: btn6", "Chosen: btn6", "Scene Array lenght: 1",
                                          "The request: scenes/intensivafd1.reel?nf=" +
                                              std::to_string(sp.player().millisecondsSinceStart())};
    EXPECT_EQ(std::vector<std::string>(sp.trace().end() - 4, sp.trace().end()), opened);
    EXPECT_FALSE(shell.intro_lyd_active);
    EXPECT_FALSE(static_cast<reel::Clip&>(sp.object("lyd")).isPlaying());
    EXPECT_TRUE(sp.sounding().empty());
    EXPECT_EQ(sp.object("btn6").colorTransform(), kPlain);
    EXPECT_FALSE(sp.shown("play_pil"));
    for (const char* shown : {"darkBg", "lukke", "pello_figur"}) {
        EXPECT_TRUE(sp.shown(shown)) << shown;
    }
    EXPECT_EQ(shell.myUnderSceneArrayNum, 0);
    EXPECT_EQ(shell.myPlaceHolderArray, std::vector<std::string>{"scenes/intensivafd1.reel"});
    EXPECT_TRUE(shell._loader->loading());
    EXPECT_FALSE(shell._loader2->loading());

    // While it loads, the topic buttons and the info button do nothing.
    const size_t lines = sp.trace().size();
    sp.tap("btn1");
    sp.tap("info_btn");
    EXPECT_EQ(sp.trace().size(), lines);
    EXPECT_EQ(shell.currentFrame(), Shell::kMenuFrame);

    sp.tick();
    EXPECT_EQ(shell.currentFrame(), Shell::kPlayerFrame);
    EXPECT_TRUE(sp.traced("_urlString:   scenes/intensivafd1.reel"));
    EXPECT_EQ(shell.myBtnStatus.lock(), nullptr);
}

TEST(ShellMenu, InfoLeadsToTheTitleScreenAndBackComesFreshButtons) {
    ShellPlayer sp;
    sp.toMenu();
    ASSERT_TRUE(sp.tap("btn4"));
    ASSERT_TRUE(sp.tap("info_btn"));
    EXPECT_EQ(sp.trace().back(), "BACK");
    EXPECT_EQ(sp.shell().currentFrame(), Shell::kTitleFrame);
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"Intro_lyd"});  // the title's own, afresh
    ASSERT_TRUE(sp.tap("m_bruger_btn"));  // the title screen is armed again
    EXPECT_TRUE(sp.shown("brugerOverlay"));

    ASSERT_TRUE(sp.tap("start_btn"));
    // The menu's buttons are placed afresh, so the earlier selection matches none of them.
    ASSERT_TRUE(sp.tap("btn4"));
    EXPECT_FALSE(sp.traced("Scene Array lenght: 5"));
    expectSelected(sp, 4);
}

TEST(ShellMenu, AfterACloseNothingIsSelectedAndTheFirstTapPreviewsAtOnce) {
    ShellPlayer sp;
    sp.toMenu();
    sp.openTopic(3);
    ASSERT_TRUE(sp.tap("lukke"));
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"Hej_igen"});
    EXPECT_FALSE(sp.shell().intro_lyd_active);
    EXPECT_EQ(sp.shell().myBtnStatus.lock(), nullptr);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_NE(sp.object("btn" + std::to_string(i)).colorTransform(), kSelected);
    }
    ASSERT_TRUE(sp.tap("btn3"));
    expectSelected(sp, 3);
    EXPECT_EQ(sp.sounding(), std::vector<std::string>{"AppSound03"});  // the greeting cut off
}

}  // namespace
}  // namespace kidney
