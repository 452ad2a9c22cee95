// The scene catalogue and the topic catalogue as data: the invariants every row keeps.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"

namespace kidney {
namespace {

// Compares the rows of the scene and topic catalogues with one another and with fixed totals,
// without running a movie. The first test counts scenes per topic as it walks, so a scene's number
// must be its place within its topic and its count the topic's length. The next two check the
// other columns against those and against the ending: arrows, container, stop frame and the clip
// that hands over. The last ties the menu's lists back to the scenes through their addresses.
TEST(SceneCatalogue, TopicsAreOrderedListsOfDistinctScenes) {
    std::set<std::string_view> names;
    std::map<int, int> seen;  // topic -> scenes so far
    int lastTopic = 0;
    for (const SceneInfo& s : sceneCatalogue()) {
        EXPECT_TRUE(names.insert(s.name).second) << s.name << " twice";
        EXPECT_GE(s.topic, lastTopic) << s.name;
        lastTopic = s.topic;
        EXPECT_EQ(s.number, ++seen[s.topic]) << s.name;
        // The address made from a name must lead back to this very row: pointers are compared, so
        // a lookup that returned a copy would not pass.
        EXPECT_EQ(sceneAtAddress(sceneAddress(s.name)), &s) << s.name;
    }
    EXPECT_EQ(names.size(), 29u);
    ASSERT_EQ(seen.size(), static_cast<size_t>(kTopicCount));
    // The lengths add up to 29, the number of distinct names checked above, so adding a scene
    // means changing both.
    const std::map<int, int> lengths{{1, 3}, {2, 5}, {3, 3}, {4, 5}, {5, 3}, {6, 1}, {7, 9}};
    EXPECT_EQ(seen, lengths);
    for (const SceneInfo& s : sceneCatalogue()) {
        EXPECT_EQ(s.count, lengths.at(s.topic)) << s.name;
    }
    EXPECT_EQ(sceneAtAddress("scenes/nyrerne1.reel?nf=0"), nullptr);  // compared without query
    EXPECT_EQ(sceneAtAddress("nyrerne1"), nullptr);
}

TEST(SceneCatalogue, ArrowsFollowTheRuleButForTheTwoExceptionsOfTopicFour) {
    for (const SceneInfo& s : sceneCatalogue()) {
        const ArrowRequests asked{s.rightShown, s.leftShown};
        if (s.name == "renografi_sp") {
            EXPECT_EQ(asked, (ArrowRequests{false, true}));
            EXPECT_EQ(s.ending, SceneEnding::OwnRightButton);
        } else if (s.name == "renografi_farve") {
            EXPECT_EQ(asked, (ArrowRequests{false, false}));
        } else {
            EXPECT_EQ(asked, arrowRule(s.number, s.count)) << s.name;
        }
        // No way past either end of a topic.
        if (s.number == 1) {
            EXPECT_FALSE(s.leftShown) << s.name;
        }
        // A topic of one scene meets both conditions, as topic 6 does: number 1 of 1 shows neither
        // arrow and waits.
        if (s.number == s.count) {
            EXPECT_FALSE(s.rightShown) << s.name;
            EXPECT_EQ(s.ending, SceneEnding::Waits) << s.name;
        }
        // The two scenes without either arrow are the two placed in target_taske.
        EXPECT_EQ(!s.rightShown && !s.leftShown, s.container == SceneContainer::TargetTaske)
            << s.name;
        EXPECT_EQ(s.rootStopFrame, s.name == "renografi_sp" ? 3 : 10) << s.name;
    }
}

TEST(SceneCatalogue, OnlyTheFilmsAndTheQuestionPageHandOverEachAtItsClip) {
    std::map<SceneKind, int> kinds;
    for (const SceneInfo& s : sceneCatalogue()) {
        ++kinds[s.kind];
        const bool clipHandsOver =
            s.ending == SceneEnding::NarrationHandOver || s.ending == SceneEnding::MainClipHandOver;
        EXPECT_EQ(clipHandsOver, s.kind == SceneKind::Film) << s.name;
        EXPECT_EQ(s.ending == SceneEnding::OwnRightButton, s.kind == SceneKind::QuestionClips);
        int handOvers = 0;
        for (const FixedStopClip& c : fixedStopClips()) {
            if (c.scene == s.name && c.handsOver) {
                ++handOvers;
                // The hand-over frame stands both in the scene's row and in its clip's row, and
                // the two must agree.
                EXPECT_EQ(c.frame, s.handOverFrame) << s.name;
                EXPECT_EQ(c.instance, s.ending == SceneEnding::NarrationHandOver ? "lyd" : "film");
            }
        }
        EXPECT_EQ(handOvers, clipHandsOver ? 1 : 0) << s.name;
        EXPECT_EQ(s.handOverFrame > 0, clipHandsOver) << s.name;
    }
    // The counts add up to the 29 scenes, and a scene moved from one kind to another upsets two of
    // them.
    const std::map<SceneKind, int> expected{
        {SceneKind::Hotspot, 22},      {SceneKind::NightMachineHotspot, 1},
        {SceneKind::Film, 3},          {SceneKind::IntensiveCareVisit, 1},
        {SceneKind::QuestionClips, 1}, {SceneKind::ColouringPage, 1}};
    EXPECT_EQ(kinds, expected);
}

TEST(TopicCatalogue, ButtonsSoundsAndListsInMenuOrder) {
    const auto topics = topicCatalogue();
    ASSERT_EQ(topics.size(), static_cast<size_t>(kTopicCount));
    for (size_t i = 0; i < topics.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(topics[i].button, "btn" + n);
        EXPECT_EQ(topics[i].previewSound, "AppSound0" + n);
        EXPECT_EQ(topics[i].sceneList, "myScene0" + n);
        // The index counts from zero while the names count from one: index 1 is the topic of btn2,
        // index 5 that of btn6.
        const auto list = topicSceneList(i);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.size(), static_cast<size_t>(sceneAtAddress(list.front())->count));
    }
    EXPECT_EQ(topicSceneList(1).front(), "scenes/hdialyse1.reel");
    EXPECT_EQ(topicSceneList(3).back(), "scenes/renografi_farve.reel");
    EXPECT_EQ(topicSceneList(5), std::vector<std::string>{"scenes/intensivafd1.reel"});
}

}  // namespace
}  // namespace kidney
