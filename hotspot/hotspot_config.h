#pragma once

// The hotspot scene configurations: for each hotspot scene, the class of its main clip, the
// frame on which the engine is set up, the buttons of the five groups, the clip and glow orders
// (matched to the buttons by position) and whether an A tap stops all sounds.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kidney {

// The five groups, in the order in which their button lists are laid end to end.
enum class HotspotGroup { A, B, C, D, E };
inline constexpr int kHotspotGroupCount = 5;

// The list of `group` in anything that holds the five lists `aBtnArr` .. `eBtnArr` (a scene's
// configuration, the engine's own lists).
template <class Lists>
auto& groupList(Lists& lists, HotspotGroup group) {
    switch (group) {
        case HotspotGroup::A:
            return lists.aBtnArr;
        case HotspotGroup::B:
            return lists.bBtnArr;
        case HotspotGroup::C:
            return lists.cBtnArr;
        case HotspotGroup::D:
            return lists.dBtnArr;
        case HotspotGroup::E:
            break;
    }
    return lists.eBtnArr;
}
// The group tags that the tap handler is bound with: "A" .. "E".
inline constexpr std::array<std::string_view, kHotspotGroupCount> kHotspotGroupTags = {
    "A", "B", "C", "D", "E"};

// One hotspot as written in a configuration row: its clip, glow and button instance names.
struct Hotspot {
    // An ordinary hotspot: `<clip>`, `<clip>_glow`, `<clip>_knap`. Implicit, so that a row
    // lists its ordinary hotspots by clip name alone.
    Hotspot(const char* clipName);
    // A hotspot whose glow and button depart from that pattern.
    Hotspot(std::string clipName, std::string glowName, std::string buttonName);

    std::string clip;
    std::string glow;
    std::string button;
};

// The hotspots of a row by group, in list order.
struct HotspotGroups {
    std::vector<Hotspot> a = {}, b = {}, c = {}, d = {}, e = {};
};

struct HotspotSceneConfig {
    std::string scene;      // the scene movie's name
    std::string mainClass;  // the class of the main clip `film`
    int setupFrame = 1;     // frame of the main clip, from 1
    std::vector<std::string> aBtnArr, bBtnArr, cBtnArr, dBtnArr, eBtnArr;
    std::vector<std::string> clipOrder;  // the order of mcArr
    std::vector<std::string> glowOrder;  // the order of glowArr
    bool stopSoundsOnCut = false;

    const std::vector<std::string>& buttons(HotspotGroup group) const;
    // The five button lists end to end, A first.
    std::vector<std::string> flatButtons() const;
};

// Lays a row's hotspots out as button lists and the clip and glow orders that follow them.
HotspotSceneConfig makeHotspotScene(std::string scene, std::string mainClass, int setupFrame,
                                    const HotspotGroups& groups, bool stopSoundsOnCut);

// The 23 hotspot scenes, in topic order.
const std::vector<HotspotSceneConfig>& hotspotScenes();
// The configuration of `scene`, or null for a scene that is not a hotspot scene.
const HotspotSceneConfig* findHotspotScene(std::string_view scene);

// The scene whose main clip carries the lamp switch and snoring toggle.
inline constexpr std::string_view kNightMachineScene = "p_dialyse3";
// The scene whose two hotspot clips hide and show the sub-clips of `kugle`.
inline constexpr std::string_view kKugleScene = "nyrerne3";

}  // namespace kidney
