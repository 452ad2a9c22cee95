/*
 * Turns compact rows of hotspots into the configurations the engine reads, and looks them up by
 * scene name. Each row passes through makeHotspotScene, which splits its hotspots into five button
 * lists by group and, in the same pass, appends their clip and glow names to two flat lists. A
 * button's place in the five lists laid end to end is therefore also the place of its clip and its
 * glow. The finished table is built once, on first use, and is read-only afterwards.
 */
#include "hotspot/hotspot_config.h"

namespace kidney {

// Glow and button are built from the member `clip`, which is ready because it is declared before
// them; reordering the members would break this. `blaere` gives `blaere_glow` and `blaere_knap`.
Hotspot::Hotspot(const char* clipName)
    : clip(clipName), glow(clip + "_glow"), button(clip + "_knap") {}

Hotspot::Hotspot(std::string clipName, std::string glowName, std::string buttonName)
    : clip(std::move(clipName)), glow(std::move(glowName)), button(std::move(buttonName)) {}

const std::vector<std::string>& HotspotSceneConfig::buttons(HotspotGroup group) const {
    return groupList(*this, group);
}

std::vector<std::string> HotspotSceneConfig::flatButtons() const {
    std::vector<std::string> flat;
    // The order here must stay that of makeHotspotScene, or positions in this list no longer point
    // at the matching entries of clipOrder and glowOrder.
    for (const auto* list : {&aBtnArr, &bBtnArr, &cBtnArr, &dBtnArr, &eBtnArr}) {
        flat.insert(flat.end(), list->begin(), list->end());
    }
    return flat;
}

// For `hdialyse3`, three A hotspots and one E hotspot give the clipOrder `h_dialyse`, `cvk`,
// `tyggegummi`, `unicorn`. `unicorn_knap` stands at index 0 of eBtnArr but at flat position 3,
// where its clip and glow stand too.
HotspotSceneConfig makeHotspotScene(std::string scene, std::string mainClass, int setupFrame,
                                    const HotspotGroups& groups, bool stopSoundsOnCut) {
    HotspotSceneConfig config;
    config.scene = std::move(scene);
    config.mainClass = std::move(mainClass);
    config.setupFrame = setupFrame;
    config.stopSoundsOnCut = stopSoundsOnCut;
    const std::pair<const std::vector<Hotspot>*, std::vector<std::string>*> lists[] = {
        {&groups.a, &config.aBtnArr},
        {&groups.b, &config.bBtnArr},
        {&groups.c, &config.cBtnArr},
        {&groups.d, &config.dBtnArr},
        {&groups.e, &config.eBtnArr}};
    for (const auto& [hotspots, buttons] : lists) {
        for (const Hotspot& h : *hotspots) {
            // One name goes to each of the three lists per hotspot and an empty group adds none,
            // so clipOrder and glowOrder are as long as the button lists together.
            buttons->push_back(h.button);
            config.clipOrder.push_back(h.clip);
            config.glowOrder.push_back(h.glow);
        }
    }
    return config;
}

namespace {

constexpr bool kStopSounds = true;
constexpr bool kKeepSounds = false;

// Groups that a row leaves out stay empty. The scene name is what tells rows apart: `hdialyse4`
// and `hdialyse5` share the main class `film_haemo3_1` and differ in set-up frame and hotspots.
std::vector<HotspotSceneConfig> buildTable() {
    return {
        // How the kidneys work.
        makeHotspotScene("nyrerne1", "film_hvordan_virker_1_1", 1264, {.e = {"blaere", "nyrer"}},
                         kKeepSounds),
        makeHotspotScene("nyrerne2", "film_hvordan_virker2_1", 870,
                         {.a = {"blodtryk",
                                {"ultra", "ultralyd_glow", "ultralyd_knap"},
                                {"urinblaeren2", "blaere_glow", "blaere_knap"}}},
                         kKeepSounds),
        makeHotspotScene("nyrerne3", "film_hvordan_virker3_1", 1150, {.b = {"fimme", "kiro"}},
                         kKeepSounds),
        // Haemodialysis.
        makeHotspotScene("hdialyse3", "film_haemo3_2", 923,
                         {.a = {"h_dialyse", "cvk", "tyggegummi"}, .e = {"unicorn"}}, kKeepSounds),
        makeHotspotScene("hdialyse4", "film_haemo3_1", 476, {.e = {"kiros", "unicorn"}},
                         kKeepSounds),
        makeHotspotScene("hdialyse5", "film_haemo3_1", 291,
                         {.a = {"sygep", "kiro"}, .e = {"unicorn"}}, kKeepSounds),
        // Peritoneal dialysis.
        makeHotspotScene("p_dialyse2", "film_p_dialyse_i_maven_1", 992, {.e = {"fimme"}},
                         kKeepSounds),
        makeHotspotScene("p_dialyse3", "film_p_dialyse_natmaskine_2", 884,
                         {.e = {"bold", "dialyse_mask"}}, kKeepSounds),
        // Renography.
        makeHotspotScene("renografi1", "film_renografi1_1", 629, {.e = {"kugle"}}, kKeepSounds),
        makeHotspotScene("renografi2", "film_renografi2_1", 1133, {.e = {"apparat"}}, kKeepSounds),
        makeHotspotScene("renografi3", "film_renografi3_2", 993, {.e = {"kasse"}}, kKeepSounds),
        // Life at home.
        makeHotspotScene("hjemme1", "film_hjemme_1", 534, {.a = {"far", "kiro", "glas"}},
                         kStopSounds),
        makeHotspotScene("hjemme2", "film_hjemme2_1", 600,
                         {.e = {{"sommerfugl", "sommer_glow", "sommer_knap"}, "fisk", "drage"}},
                         kKeepSounds),
        makeHotspotScene("hjemme3", "film_hjemme3_1", 915,
                         {.a = {"glas"}, .e = {"plakat", "dietist"}}, kStopSounds),
        // A new kidney.
        makeHotspotScene("ny_nyre1", "film_scene1_1", 831, {.e = {"billede", "kuffert"}},
                         kKeepSounds),
        makeHotspotScene("ny_nyre2", "film_indlagt_scene2_1", 625,
                         {.e = {"unicorn", "snor", "bog"}}, kKeepSounds),
        makeHotspotScene("ny_nyre3", "film_scene3_ope_1", 599,
                         {.a = {"kiro"}, .e = {"laege", "unicorn"}}, kStopSounds),
        makeHotspotScene("ny_nyre4", "film_scene3_ope_1", 902,
                         {.a = {"maske"}, .e = {"kiro", "maskine"}}, kStopSounds),
        makeHotspotScene("ny_nyre5", "film_ny_nyre_opvaagning_1", 886, {.e = {"far", "screen"}},
                         kKeepSounds),
        makeHotspotScene("ny_nyre6", "film_ny_nyre_5_1", 770, {.e = {"mor", "tv"}}, kKeepSounds),
        makeHotspotScene("ny_nyre7", "film_ny_nyre_7_2", 1144, {.e = {"kiro", "billede"}},
                         kKeepSounds),
        makeHotspotScene("ny_nyre8", "film_8_2", 601, {.e = {"kiro", "unicorn"}}, kKeepSounds),
        makeHotspotScene("ny_nyre9", "film_scene9_1", 642, {.b = {"sygep", "kiro"}}, kKeepSounds),
    };
}

}  // namespace

const std::vector<HotspotSceneConfig>& hotspotScenes() {
    static const std::vector<HotspotSceneConfig> table = buildTable();
    return table;
}

// Scans for an exact, case-sensitive match. The pointer aims into the static table, so callers may
// keep it while the program runs but must not delete it.
const HotspotSceneConfig* findHotspotScene(std::string_view scene) {
    for (const HotspotSceneConfig& config : hotspotScenes()) {
        if (config.scene == scene) {
            return &config;
        }
    }
    return nullptr;
}

}  // namespace kidney
