// Every topic of the built package walked with the arrows from its first scene to its last and
// back, as a child would: renografi_sp onward with its own right button, and back past the
// colouring page (which has no arrows) by closing and walking in again. Skipped while the
// package has not been built.

#include <gtest/gtest.h>

#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using test::ShellPlayer;

class PackageWalk : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        if (!test::haveRealPackage()) {
            GTEST_SKIP() << "no package built at " << test::realPackageDir();
        }
        sp = std::make_unique<ShellPlayer>("x86_64", test::realPackageDir());
        sp->start(true);
        sp->tick();
        ASSERT_TRUE(sp->tap("start_btn"));
        scenes = topicScenes(GetParam());
    }

    // The scene on view: exactly one, that of `index`, freshly started, with its arrows.
    void expectOnView(size_t index) {
        const SceneInfo& scene = *scenes[index];
        SCOPED_TRACE(std::string(scene.name));
        sp->tick(3);  // past its arrow requests
        const std::vector<std::string> view = sp->onView();
        ASSERT_EQ(view.size(), 1u);
        const std::string container = view.front().substr(0, view.front().find(':'));
        EXPECT_EQ(view.front(), container + ":" + std::string(scene.name));
        EXPECT_EQ(container == "target_taske", scene.container == SceneContainer::TargetTaske);
        const auto& root = sp->box(container).children().back();
        EXPECT_LE(root->asClip()->currentFrame(), 4);
        EXPECT_EQ(sp->shown("rightBtn"), scene.rightShown);
        EXPECT_EQ(sp->shown("leftBtn"), scene.leftShown);
        EXPECT_FALSE(sp->traced("no scene"));
        current = index;
    }

    void stepForward() {
        const SceneInfo& scene = *scenes[current];
        if (scene.ending == SceneEnding::OwnRightButton) {
            const std::string box = sp->onView().front().substr(0, sp->onView().front().find(':'));
            reel::DisplayObject* own =
                sp->box(box).children().back()->asContainer()->childByName("rightBtn");
            ASSERT_NE(own, nullptr);
            ASSERT_TRUE(sp->tap(*own));
        } else {
            ASSERT_TRUE(sp->tap("rightBtn"));
        }
        sp->tick();
        expectOnView(current + 1);
    }

    void openAndWalkTo(size_t last) {
        sp->openTopic(GetParam());
        expectOnView(0);
        while (current < last && !HasFatalFailure()) {
            stepForward();
        }
    }

    std::unique_ptr<ShellPlayer> sp;
    std::vector<const SceneInfo*> scenes;
    size_t current = 0;
};

TEST_P(PackageWalk, FirstToLastAndBack) {
    openAndWalkTo(scenes.size() - 1);
    while (current > 0 && !HasFatalFailure()) {
        if (scenes[current]->leftShown) {
            ASSERT_TRUE(sp->tap("leftBtn"));
            sp->tick();
            expectOnView(current - 1);
        } else {
            const size_t back = current - 1;
            ASSERT_TRUE(sp->tap("lukke"));
            openAndWalkTo(back);
        }
    }
    ASSERT_TRUE(sp->tap("lukke"));
    EXPECT_TRUE(sp->onView().empty());
}

INSTANTIATE_TEST_SUITE_P(Topics, PackageWalk, ::testing::Range(1, kTopicCount + 1));

}  // namespace
}  // namespace kidney
