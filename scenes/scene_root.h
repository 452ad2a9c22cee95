#pragma once

// The root timeline shared by all 29 scene movies ("<scene>::SceneRoot"). On frame 2 it makes
// the two arrow requests of its catalogue row, the right one first; then it stops on its stop
// frame while the clips on it play on. The question clips scene also arms its own right button.

#include "runtime/display/clip.h"
#include "scenes/scene_catalogue.h"

namespace kidney {

class SceneRoot : public reel::Clip {
  public:
    // `scene` is a row of the catalogue, which lives as long as the program.
    explicit SceneRoot(const SceneInfo& scene) : m_scene(scene) {}

    const SceneInfo& scene() const { return m_scene; }

    // Tap handler of the own right button: one hand-over request per tap.
    void rightClick(const reel::TapEvent& event);

  protected:
    void onCreate() override;

  private:
    void requestArrows();
    void rest();

    const SceneInfo& m_scene;
};

}  // namespace kidney
