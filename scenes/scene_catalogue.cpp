/*
 * Holds the fixed tables of scenes and self-stopping clips and answers lookups by name, address,
 * topic or class. Both tables are constants that last as long as the program, so the pointers,
 * references and spans handed out stay valid and the caller frees nothing. Lookups walk a table
 * from the top, which keeps topicScenes() in row order. An unknown scene gives null, while
 * fixedStopClip() throws for an unknown row.
 */
#include "scenes/scene_catalogue.h"

#include <array>
#include <stdexcept>

namespace kidney {

namespace {

using enum SceneKind;
using enum SceneEnding;
using enum SceneContainer;

// Names for the two arrow columns, so that a row does not show bare true and false.
constexpr bool kShown = true;
constexpr bool kHidden = false;

// clang-format off
constexpr std::array<SceneInfo, 29> kScenes{{
    // name             topic no. of kind                 right    left     ends               frame container    stop
    {"nyrerne1",        1, 1, 3, Hotspot,             kShown,  kHidden, Waits,             0,   Pair,        10},
    {"nyrerne2",        1, 2, 3, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"nyrerne3",        1, 3, 3, Hotspot,             kHidden, kShown,  Waits,             0,   Pair,        10},
    {"hdialyse1",       2, 1, 5, Film,                kShown,  kHidden, NarrationHandOver, 865, Pair,        10},
    {"hdialyse2",       2, 2, 5, Film,                kShown,  kShown,  NarrationHandOver, 455, Pair,        10},
    {"hdialyse3",       2, 3, 5, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"hdialyse4",       2, 4, 5, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"hdialyse5",       2, 5, 5, Hotspot,             kHidden, kShown,  Waits,             0,   Pair,        10},
    {"p_dialyse1",      3, 1, 3, Film,                kShown,  kHidden, MainClipHandOver,  526, Pair,        10},
    {"p_dialyse2",      3, 2, 3, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"p_dialyse3",      3, 3, 3, NightMachineHotspot, kHidden, kShown,  Waits,             0,   Pair,        10},
    {"renografi1",      4, 1, 5, Hotspot,             kShown,  kHidden, Waits,             0,   Pair,        10},
    {"renografi2",      4, 2, 5, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"renografi3",      4, 3, 5, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"renografi_sp",    4, 4, 5, QuestionClips,       kHidden, kShown,  OwnRightButton,    0,   Pair,        3},
    {"renografi_farve", 4, 5, 5, ColouringPage,       kHidden, kHidden, Waits,             0,   TargetTaske, 10},
    {"hjemme1",         5, 1, 3, Hotspot,             kShown,  kHidden, Waits,             0,   Pair,        10},
    {"hjemme2",         5, 2, 3, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"hjemme3",         5, 3, 3, Hotspot,             kHidden, kShown,  Waits,             0,   Pair,        10},
    {"intensivafd1",    6, 1, 1, IntensiveCareVisit,  kHidden, kHidden, Waits,             0,   TargetTaske, 10},
    {"ny_nyre1",        7, 1, 9, Hotspot,             kShown,  kHidden, Waits,             0,   Pair,        10},
    {"ny_nyre2",        7, 2, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre3",        7, 3, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre4",        7, 4, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre5",        7, 5, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre6",        7, 6, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre7",        7, 7, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre8",        7, 8, 9, Hotspot,             kShown,  kShown,  Waits,             0,   Pair,        10},
    {"ny_nyre9",        7, 9, 9, Hotspot,             kHidden, kShown,  Waits,             0,   Pair,        10},
}};

// The hand-over frames repeat those in kScenes: 865 for hdialyse1, 455 for hdialyse2 and 526 for
// p_dialyse1, so a change belongs in both tables. hdialyse1 has a second row because its film
// stops at a frame of its own, 881, without handing over.
constexpr std::array<FixedStopClip, 4> kFixedStops{{
    // scene         instance  class                frame  hands over
    {"hdialyse1",    "lyd",    "lyd_37",            865,   true},
    {"hdialyse2",    "lyd",    "lyd_79",            455,   true},
    {"p_dialyse1",   "film",   "film_p_dialyse1_1", 526,   true},
    {"hdialyse1",    "film",   "film_haemo1_1",     881,   false},
}};
// clang-format on

constexpr std::string_view kSceneFolder = "scenes/";
constexpr std::string_view kMovieEnding = ".reel";

}  // namespace

std::span<const SceneInfo> sceneCatalogue() {
    return kScenes;
}

const SceneInfo* findScene(std::string_view name) {
    for (const SceneInfo& s : kScenes) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// Joins the parts without looking the name up, so a name outside the catalogue gets an address
// too; nyrerne1 becomes scenes/nyrerne1.reel.
std::string sceneAddress(std::string_view name) {
    std::string address(kSceneFolder);
    address += name;
    address += kMovieEnding;
    return address;
}

const SceneInfo* sceneAtAddress(std::string_view address) {
    // The ending must close the text, so an address with a query after it gives null; the caller
    // cuts the query off first.
    if (!address.starts_with(kSceneFolder) || !address.ends_with(kMovieEnding)) {
        return nullptr;
    }
    // The folder ends in a slash and the ending begins with a dot, so the two cannot overlap and
    // both cuts stay within the text.
    address.remove_prefix(kSceneFolder.size());
    address.remove_suffix(kMovieEnding.size());
    return findScene(address);
}

// A topic without rows, such as 0 or 8, gives an empty list.
std::vector<const SceneInfo*> topicScenes(int topic) {
    std::vector<const SceneInfo*> scenes;
    for (const SceneInfo& s : kScenes) {
        if (s.topic == topic) {
            scenes.push_back(&s);
        }
    }
    return scenes;
}

// Scene 1 of 3 gives right only, 2 of 3 both, 3 of 3 left only, and 1 of 1 neither. The table is
// not derived from this: renografi_sp, 4 of 5, hides its right arrow and renografi_farve, 5 of 5,
// its left one, though the rule would show them.
ArrowRequests arrowRule(int number, int count) {
    return {number<count, number> 1};
}

std::span<const FixedStopClip> fixedStopClips() {
    return kFixedStops;
}

// Both keys must match, as hdialyse1 has two rows told apart by class. The clips look up their
// frame here in onCreate(), so a row removed or renamed makes that throw instead of leaving a clip
// without its stop.
const FixedStopClip& fixedStopClip(std::string_view scene, std::string_view className) {
    for (const FixedStopClip& c : kFixedStops) {
        if (c.scene == scene && c.className == className) {
            return c;
        }
    }
    throw std::out_of_range("no fixed-stop clip " + std::string(className));
}

}  // namespace kidney
