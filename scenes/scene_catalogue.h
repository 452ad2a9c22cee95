#pragma once

// The scene catalogue: the 29 scene movies, grouped into the seven topics of the menu, with what
// the shell and the scenes' root timelines count on: position, kind, arrow requests, how a visit
// ends and the shell's container for the scene.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kidney {

inline constexpr int kTopicCount = 7;

enum class SceneKind {
    Hotspot,
    NightMachineHotspot,  // a hotspot scene with the night-machine extras
    Film,                 // a film that plays without taps
    IntensiveCareVisit,
    QuestionClips,
    ColouringPage,
};

enum class SceneEnding {
    Waits,              // no close request of its own: the user steps or closes
    NarrationHandOver,  // the narration clip `lyd` hands over at its hand-over frame
    MainClipHandOver,   // the main clip `film` hands over at its hand-over frame
    OwnRightButton,     // the scene's own right button `rightBtn` hands over on each tap
};

enum class SceneContainer {
    Pair,         // `target` or `target2`, by turns
    TargetTaske,  // `target_taske`, whichever slot loads it
};

struct SceneInfo {
    std::string_view name;
    int topic;   // 1..7, in menu order
    int number;  // position in the topic, from 1
    int count;   // scenes in the topic
    SceneKind kind;
    bool rightShown;  // frame 2's first request: "RightArrowON" (else "RightArrowOFF")
    bool leftShown;   // frame 2's second request: "LeftArrowON" (else "LeftArrowOFF")
    SceneEnding ending;
    int handOverFrame;  // frame of the clip that hands over; 0 when none does
    SceneContainer container;
    int rootStopFrame;  // the root timeline stops here

    bool hasMainClip() const {
        return kind != SceneKind::IntensiveCareVisit && kind != SceneKind::ColouringPage;
    }
};

// Every scene, topic by topic, in topic order.
std::span<const SceneInfo> sceneCatalogue();
const SceneInfo* findScene(std::string_view name);

// A scene's file in the package ("scenes/<name>.reel"), what the shell requests and compares.
std::string sceneAddress(std::string_view name);
// The scene whose address is `address` (without query), or null.
const SceneInfo* sceneAtAddress(std::string_view address);

// The scenes of topic 1..7 in order.
std::vector<const SceneInfo*> topicScenes(int topic);

// The arrow rule: the requests a scene makes by its position alone.
struct ArrowRequests {
    bool right;
    bool left;
    bool operator==(const ArrowRequests&) const = default;
};
ArrowRequests arrowRule(int number, int count);

// A clip that stops itself for good at a fixed frame, handing over or not.
struct FixedStopClip {
    std::string_view scene;
    std::string_view instance;   // its instance name on the root timeline
    std::string_view className;  // its class in the scene movie
    int frame;
    bool handsOver;  // dispatches "closeSceneByRightClick" there
};
std::span<const FixedStopClip> fixedStopClips();
// The row of `className` in `scene`; throws std::out_of_range when there is none.
const FixedStopClip& fixedStopClip(std::string_view scene, std::string_view className);

}  // namespace kidney
