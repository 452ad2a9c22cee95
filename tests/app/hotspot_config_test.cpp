// The table of the 23 hotspot scenes: its counts, the position rule, the names that depart
// from the pattern, and the classes registered for it.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "hotspot/hotspot_classes.h"
#include "hotspot/hotspot_clip.h"
#include "hotspot/hotspot_config.h"
#include "runtime/core/class_registry.h"

namespace kidney {
namespace {

// Checks the hotspot scene table as data, then the classes registered from it, without playing a
// movie. The rows tie buttons, clips and glows together by position alone: entry k of the
// flattened button lists, of `clipOrder` and of `glowOrder` must belong to the same hotspot. The
// tests go from totals over the table, through the naming of each row, to one row spelled out in
// full. The last test builds main clips through the registry and checks that each carries the row
// of its own scene.
TEST(HotspotConfigTest, TheTableHas52HotspotsIn23Scenes) {
    const auto& scenes = hotspotScenes();
    ASSERT_EQ(scenes.size(), 23u);
    size_t a = 0, b = 0, c = 0, d = 0, e = 0;
    std::set<std::string> names;
    for (const HotspotSceneConfig& row : scenes) {
        EXPECT_TRUE(names.insert(row.scene).second) << row.scene;
        a += row.aBtnArr.size();
        b += row.bBtnArr.size();
        c += row.cBtnArr.size();
        d += row.dBtnArr.size();
        e += row.eBtnArr.size();
    }
    EXPECT_EQ(a + b + c + d + e, 52u);
    EXPECT_EQ(a, 14u);
    EXPECT_EQ(b, 4u);
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(e, 34u);

    std::set<std::string> stopping;
    for (const HotspotSceneConfig& row : scenes) {
        if (row.stopSoundsOnCut) {
            stopping.insert(row.scene);
        }
    }
    EXPECT_EQ(stopping, (std::set<std::string>{"hjemme1", "hjemme3", "ny_nyre3", "ny_nyre4"}));
}

TEST(HotspotConfigTest, EveryRowKeepsThePositionRule) {
    // The names that depart from `<clip>_glow` / `<clip>_knap`, by scene and clip.
    const std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>>
        departing = {{{"hjemme2", "sommerfugl"}, {"sommer_glow", "sommer_knap"}},
                     {{"nyrerne2", "ultra"}, {"ultralyd_glow", "ultralyd_knap"}},
                     {{"nyrerne2", "urinblaeren2"}, {"blaere_glow", "blaere_knap"}}};
    // Counts the exceptions met, so that an entry in `departing` that no longer matches a row
    // fails the test instead of going unnoticed.
    size_t departed = 0;
    for (const HotspotSceneConfig& row : hotspotScenes()) {
        SCOPED_TRACE(row.scene);
        const std::vector<std::string> buttons = row.flatButtons();
        // These two must be ASSERTs, since the loop below indexes both orders up to the number of
        // buttons.
        ASSERT_EQ(row.clipOrder.size(), buttons.size());
        ASSERT_EQ(row.glowOrder.size(), buttons.size());
        // A set drops duplicates, so equal sizes mean that no button name occurs twice in the row.
        EXPECT_EQ(std::set<std::string>(buttons.begin(), buttons.end()).size(), buttons.size());
        EXPECT_EQ(std::set<std::string>(row.clipOrder.begin(), row.clipOrder.end()).size(),
                  row.clipOrder.size());
        for (size_t k = 0; k < buttons.size(); ++k) {
            const std::string& clip = row.clipOrder[k];
            // The key includes the scene, so an exception holds for that scene alone. In `hjemme2`
            // the clip `sommerfugl` goes with `sommer_glow`, while the same clip name elsewhere
            // would have to follow the pattern.
            auto it = departing.find({row.scene, clip});
            if (it != departing.end()) {
                ++departed;
                EXPECT_EQ(row.glowOrder[k], it->second.first);
                EXPECT_EQ(buttons[k], it->second.second);
            } else {
                EXPECT_EQ(row.glowOrder[k], clip + "_glow");
                EXPECT_EQ(buttons[k], clip + "_knap");
            }
        }
        EXPECT_TRUE(row.cBtnArr.empty() && row.dBtnArr.empty());
    }
    EXPECT_EQ(departed, 3u);
}

TEST(HotspotConfigTest, ARowReadsAsItsButtonListsAndOrders) {
    const HotspotSceneConfig* row = findHotspotScene("hdialyse5");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->mainClass, "film_haemo3_1");
    EXPECT_EQ(row->setupFrame, 291);
    EXPECT_EQ(row->aBtnArr, (std::vector<std::string>{"sygep_knap", "kiro_knap"}));
    EXPECT_EQ(row->eBtnArr, (std::vector<std::string>{"unicorn_knap"}));
    // The orders run through the A buttons first and then the E button, so `unicorn`, first in its
    // own list, is at position 2 here.
    EXPECT_EQ(row->clipOrder, (std::vector<std::string>{"sygep", "kiro", "unicorn"}));
    EXPECT_EQ(row->glowOrder,
              (std::vector<std::string>{"sygep_glow", "kiro_glow", "unicorn_glow"}));
    EXPECT_FALSE(row->stopSoundsOnCut);
    // A scene name without a row gives null, so callers have to test the pointer before using it.
    EXPECT_EQ(findHotspotScene("hdialyse1"), nullptr);
}

std::shared_ptr<HotspotMainClip> make(const reel::ClassRegistry& classes,
                                      const std::string& fullName) {
    const reel::ClipFactory* factory = classes.find(fullName);
    // Null covers two failures: no factory under that name, or a factory whose object is not a
    // `HotspotMainClip`.
    return factory ? std::dynamic_pointer_cast<HotspotMainClip>((*factory)()) : nullptr;
}

TEST(HotspotConfigTest, ClassesAreRegisteredPerSceneWithTheirOwnRow) {
    reel::ClassRegistry classes;
    registerHotspotClasses(classes);
    for (const HotspotSceneConfig& row : hotspotScenes()) {
        // Registry names are the scene, `::` and the class. The scene part is needed because a
        // main class name can occur in more than one scene.
        auto film = make(classes, row.scene + "::" + row.mainClass);
        ASSERT_TRUE(film) << row.scene;
        EXPECT_EQ(film->config().scene, row.scene);
    }
    // One class name, two scenes, two rows.
    auto four = make(classes, "hdialyse4::film_haemo3_1");
    auto five = make(classes, "hdialyse5::film_haemo3_1");
    ASSERT_TRUE(four && five);
    // The set-up frames differ, 476 against 291, so a registration that mixed up the two rows
    // would show here.
    EXPECT_EQ(four->config().setupFrame, 476);
    EXPECT_EQ(five->config().setupFrame, 291);
    // These two are looked up by name only; no object is built from them.
    EXPECT_TRUE(classes.contains("nyrerne3::kiros_68"));
    EXPECT_TRUE(classes.contains("nyrerne3::fimmes_66"));
}

}  // namespace
}  // namespace kidney
