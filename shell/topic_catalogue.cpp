/*
 * Keeps the menu's topics in a compile-time table, lends them out as a read-only view, and builds
 * a topic's list of scene file addresses afresh from the scene catalogue on each call.
 */
#include "shell/topic_catalogue.h"

#include <array>

#include "scenes/scene_catalogue.h"

namespace kidney {

namespace {

// clang-format off
constexpr std::array<Topic, kTopicCount> kTopics{{
    {"btn1", "myScene01", "AppSound01", "how the kidneys work"},
    {"btn2", "myScene02", "AppSound02", "haemodialysis"},
    {"btn3", "myScene03", "AppSound03", "peritoneal dialysis"},
    {"btn4", "myScene04", "AppSound04", "renography"},
    {"btn5", "myScene05", "AppSound05", "life at home"},
    {"btn6", "myScene06", "AppSound06", "the intensive care unit"},
    {"btn7", "myScene07", "AppSound07", "a new kidney"},
}};
// clang-format on

}  // namespace

std::span<const Topic> topicCatalogue() {
    return kTopics;
}

std::vector<std::string> topicSceneList(size_t index) {
    std::vector<std::string> list;
    // Topics are indexed from 0 here but numbered from 1 in the scene catalogue, so index 0 asks
    // for topic 1.
    for (const SceneInfo* scene : topicScenes(static_cast<int>(index) + 1)) {
        list.push_back(sceneAddress(scene->name));
    }
    return list;
}

}  // namespace kidney
