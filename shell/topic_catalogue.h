#pragma once

// The topic catalogue: the seven topics of the menu in button order, each with its button, its
// preview sound and its scene list. A topic's index (from 0) indexes mySceneArray, myBtnArray
// and mySoundArray alike.

#include <span>
#include <string>
#include <vector>

namespace kidney {

struct Topic {
    const char* button;        // instance name on the menu frame
    const char* sceneList;     // the list's name, as the shell's authors know it
    const char* previewSound;  // sound class in the shell movie
    const char* subject;
};

std::span<const Topic> topicCatalogue();

// The scene file addresses of the topic at `index` (0..6), in order.
std::vector<std::string> topicSceneList(size_t index);

inline constexpr const char kGreetingSound[] = "Hej_igen";

}  // namespace kidney
