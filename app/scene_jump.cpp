/*
 * Finds scenes in the topic catalogue by file name and steers the running shell to one of them.
 * SceneJump::advance is called once a tick, reads the shell's current frame and makes at most one
 * move, so its progress lives mostly in the shell itself. It goes from title to menu to player,
 * and waits there for each scene to arrive before it steps on.
 */
#include "app/scene_jump.h"

#include <filesystem>

#include "runtime/core/player.h"
#include "runtime/display/clip.h"
#include "shell/shell.h"
#include "shell/topic_catalogue.h"

namespace kidney {

namespace {

std::string nameOf(const std::string& address) {
    return std::filesystem::path(address).stem().string();
}

// Taps the centre of the shown object `name` of the shell through normal hit testing.
bool tapNamed(reel::Player& player, Shell& shell, const char* name) {
    reel::DisplayObject* o = shell.childByName(name);
    if (!o || !o->visible()) {
        return false;
    }
    // The tap may land on a child of the button, so the parents of the object hit are searched for
    // it. When something else covers the centre, that object gets the tap and the result is false.
    reel::Rect r = o->stageBounds();
    for (reel::DisplayObject* hit = player.tapAt(r.x + r.width / 2, r.y + r.height / 2); hit;
         hit = hit->parent()) {
        if (hit == o) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ScenePlace> findScene(const std::string& name) {
    for (size_t topic = 0; topic < topicCatalogue().size(); ++topic) {
        std::vector<std::string> scenes = topicSceneList(topic);
        for (size_t position = 0; position < scenes.size(); ++position) {
            // A scene listed in several topics resolves to the first of them.
            if (nameOf(scenes[position]) == name) {
                return ScenePlace{topic, position};
            }
        }
    }
    return std::nullopt;
}

std::string sceneNames() {
    std::string all;
    for (size_t topic = 0; topic < topicCatalogue().size(); ++topic) {
        for (const std::string& address : topicSceneList(topic)) {
            all += (all.empty() ? "" : ", ") + nameOf(address);
        }
    }
    return all;
}

std::string currentScene(const Shell& shell) {
    // The index is tested for below zero before the cast, which would turn -1 into a huge
    // position.
    if (shell.currentFrame() != Shell::kPlayerFrame || shell.myUnderSceneArrayNum < 0 ||
        static_cast<size_t>(shell.myUnderSceneArrayNum) >= shell.myPlaceHolderArray.size()) {
        return {};
    }
    return nameOf(shell.myPlaceHolderArray[static_cast<size_t>(shell.myUnderSceneArrayNum)]);
}

bool sceneOnView(Shell& shell, const std::string& name) {
    for (const char* container : {"target", "target2"}) {
        reel::DisplayObject* box = shell.childByName(container);
        if (!box || !box->asContainer()) {
            continue;
        }
        for (const reel::DisplayObjectPtr& child : box->asContainer()->children()) {
            const reel::Clip* clip = child->asClip();
            // The movie's own name is compared, so it has to equal the file stem from the
            // catalogue, or advance() would wait without end.
            if (clip && clip->movie() && clip->movie()->def->name == name) {
                return true;
            }
        }
    }
    return false;
}

bool SceneJump::advance(reel::Player& player) {
    auto* shell = dynamic_cast<Shell*>(player.mainRoot().get());
    if (!shell) {
        return false;
    }
    switch (shell->currentFrame()) {
        case Shell::kTitleFrame:
            tapNamed(player, *shell, "start_btn");
            return false;
        case Shell::kMenuFrame:
            if (!m_opened) {
                const std::string button = topicCatalogue()[m_place.topic].button;
                // If the first tap misses, the second is not made, and both are tried again on the
                // next tick.
                m_opened = tapNamed(player, *shell, button.c_str()) &&
                           tapNamed(player, *shell, button.c_str());
            }
            return false;
        case Shell::kPlayerFrame: {
            const std::string at = currentScene(*shell);
            if (at.empty() || !sceneOnView(*shell, at)) {
                return false;  // still loading
            }
            // For position 2 this steps at 0 and at 1, each time after that scene has arrived. It
            // never steps back.
            if (static_cast<size_t>(shell->myUnderSceneArrayNum) < m_place.position) {
                shell->endRight();
                return false;
            }
            return at == m_scene;
        }
        default:
            return false;
    }
}

}  // namespace kidney
