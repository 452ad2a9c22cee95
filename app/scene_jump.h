#pragma once

// kidney-app --scene NAME: drives the shell as a child would, tick by tick, until NAME is on
// view: the start button on the title screen, its topic's button twice in the menu, then one
// step forwards at a time, each once the scene before has arrived.

#include <cstddef>
#include <optional>
#include <string>

namespace reel {
class Player;
}

namespace kidney {

class Shell;

struct ScenePlace {
    size_t topic = 0;     // 0..6, in menu order
    size_t position = 0;  // in the topic's scene list, from 0
};

// Where the scene of that name lies in the topic catalogue; nothing when no topic has it.
std::optional<ScenePlace> findScene(const std::string& name);
// Every scene name of the catalogue, in menu order, comma-separated (for a usage message).
std::string sceneNames();
// The name of the scene the shell is at (its scene index in the open topic), or empty.
std::string currentScene(const Shell& shell);
// Whether the scene `name` has arrived in one of the shell's scene containers.
bool sceneOnView(Shell& shell, const std::string& name);

class SceneJump {
  public:
    SceneJump(std::string scene, ScenePlace place) : m_scene(std::move(scene)), m_place(place) {}

    // One move towards the scene, after the player's tick; true once it is on view.
    bool advance(reel::Player& player);
    const std::string& scene() const { return m_scene; }

  private:
    std::string m_scene;
    ScenePlace m_place;
    bool m_opened = false;  // the topic's button was tapped twice
};

}  // namespace kidney
