#include "hotspot/hotspot_classes.h"

#include "hotspot/hotspot_clip.h"
#include "hotspot/hotspot_config.h"
#include "hotspot/kugle_clips.h"
#include "hotspot/night_machine_clip.h"
#include "runtime/core/class_registry.h"

namespace kidney {

void registerHotspotClasses(reel::ClassRegistry& classes) {
    // Qualified by scene: two scenes may name their main clips alike with different rows.
    for (const HotspotSceneConfig& row : hotspotScenes()) {
        const HotspotSceneConfig* config = &row;  // the table lives as long as the program
        std::string fullName = row.scene + "::" + row.mainClass;
        if (row.scene == kNightMachineScene) {
            classes.define(fullName,
                           [config] { return std::make_shared<NightMachineClip>(*config); });
        } else {
            classes.define(fullName,
                           [config] { return std::make_shared<HotspotMainClip>(*config); });
        }
    }
    std::string kugleScene(kKugleScene);
    classes.define<kiros_68>(kugleScene + "::kiros_68");
    classes.define<fimmes_66>(kugleScene + "::fimmes_66");
}

}  // namespace kidney
