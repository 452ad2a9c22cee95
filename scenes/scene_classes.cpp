/*
 * Registers the scenes' classes under names such as hdialyse1::SceneRoot, with the scene name as
 * namespace. Every scene gets the same SceneRoot type, told apart by the catalogue row its factory
 * captures; four clips get classes of their own.
 */
#include "scenes/scene_classes.h"

#include <memory>
#include <string>

#include "runtime/core/class_registry.h"
#include "scenes/fixed_stop_clips.h"
#include "scenes/scene_catalogue.h"
#include "scenes/scene_root.h"

namespace kidney {

namespace {

std::string fullName(std::string_view scene, std::string_view className) {
    return std::string(scene) + "::" + std::string(className);
}

}  // namespace

void registerSceneClasses(reel::ClassRegistry& classes) {
    for (const SceneInfo& scene : sceneCatalogue()) {
        const SceneInfo* row = &scene;  // the catalogue lives as long as the program
        classes.define(fullName(scene.name, "SceneRoot"),
                       [row] { return std::make_shared<SceneRoot>(*row); });
    }
    // These class names are the ones kFixedStops lists, which checkSceneMovie() expects the
    // movie's clips to carry.
    classes.define<lyd_37>(fullName("hdialyse1", "lyd_37"));
    classes.define<lyd_79>(fullName("hdialyse2", "lyd_79"));
    classes.define<film_p_dialyse1_1>(fullName("p_dialyse1", "film_p_dialyse1_1"));
    classes.define<film_haemo1_1>(fullName("hdialyse1", "film_haemo1_1"));
}

}  // namespace kidney
