#pragma once

// kidney-app --watch: the scene on view, reloaded after its movie was rebuilt, comes back at the
// frames it was at where it can, so that an author who is changing a late part of a scene need
// not watch it from its start again. Only this authoring mode does it: the app itself starts
// every scene at its frame 1.

#include <memory>
#include <string>
#include <vector>

namespace reel {
class Clip;
}

namespace kidney {

class Shell;

class SceneFrames {
  public:
    // The frames of the scene `name` on view in the shell, and of every named clip inside it.
    static SceneFrames keep(Shell& shell, const std::string& name);

    // Once the scene's new copy is on view and its root timeline has played to where the old
    // one stood (or stopped), moves each named clip that the new copy still has to its old
    // frame, playing or stopped as it was. True when done (also when there was nothing to do);
    // `note` then says what was kept.
    bool restore(Shell& shell, std::string& note);
    bool empty() const { return m_clips.empty(); }

  private:
    struct Kept {
        std::string path;  // instance names from the scene's root, joined by '.'
        int frame = 0;
        bool playing = false;
    };
    std::string m_scene;
    std::weak_ptr<reel::Clip> m_old;
    int m_rootFrame = 0;
    std::vector<Kept> m_clips;
    int m_waited = 0;
};

}  // namespace kidney
