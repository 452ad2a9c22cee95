/*
 * Checks that a scene movie offers what its catalogue row and the fixed-stop table expect, adding
 * a line to the caller's list for each mismatch. checkSceneMovie() builds a short-lived
 * SceneMovieCheck over its three arguments and runs it once. run() resolves the root timeline
 * first, since the later steps look up placements on it, then checks the clips that the scene's
 * rows call for. Only a root that is no clip ends the run early, so one run can report several
 * faults.
 */
#include "scenes/content_check.h"

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_query.h"

namespace kidney {

namespace {

constexpr char kRootClass[] = "SceneRoot";
constexpr int kArrowFrame = 2;

class SceneMovieCheck {
  public:
    SceneMovieCheck(const SceneInfo& scene, const reel::Movie& movie,
                    std::vector<std::string>& faults)
        : m_scene(scene), m_movie(movie), m_faults(faults) {}

    void run() {
        if (m_movie.name != m_scene.name) {
            // Its classes are looked up under the movie's name.
            fault("movie name",
                  reel::inQuotes(m_movie.name) + ", expected '" + std::string(m_scene.name) + "'");
        }
        const reel::Symbol* root = symbolAt(m_movie.rootSymbol);
        if (!root || root->kind != reel::SymbolKind::Clip) {
            fault("root timeline", "not a clip");
            return;
        }
        if (root->className != kRootClass) {
            fault("root timeline",
                  "class " + reel::inQuotes(root->className) + ", expected '" + kRootClass + "'");
        }
        if (root->frameCount < m_scene.rootStopFrame) {
            fault("root timeline", std::to_string(root->frameCount) +
                                       " frames, fewer than its stop frame " +
                                       std::to_string(m_scene.rootStopFrame));
        }
        // hdialyse1 and p_dialyse1 have a fixed-stop row for film, so checkFixedStop() already
        // looks that clip up; hdialyse2 has a row for lyd alone and still needs the look below.
        // Without the flag a missing film would be reported twice.
        bool filmChecked = false;
        for (const FixedStopClip& stopper : fixedStopClips()) {
            if (stopper.scene == m_scene.name) {
                checkFixedStop(*root, stopper);
                filmChecked = filmChecked || stopper.instance == "film";
            }
        }
        // The other kinds' main clips are the hotspot and activity checks' to look at.
        if (m_scene.kind == SceneKind::Film && !filmChecked) {
            placedClip(*root, "film");
        }
        if (m_scene.ending == SceneEnding::OwnRightButton) {
            checkOwnRightButton(*root);
        }
    }

  private:
    void fault(const std::string& item, const std::string& what) {
        m_faults.push_back(std::string(m_scene.name) + ": " + item + ": " + what);
    }

    // Gives null for an index outside the symbol table, which the callers turn into a fault
    // instead of reading past the end.
    const reel::Symbol* symbolAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_movie.symbols.size()) {
            return nullptr;
        }
        return &m_movie.symbols[static_cast<size_t>(index)];
    }

    // The clip under `name` on the root timeline while it rests on its stop frame.
    const reel::Symbol* placedClip(const reel::Symbol& root, const std::string& name) {
        const reel::Placement* p = reel::placementOn(root, name, m_scene.rootStopFrame);
        const reel::Symbol* s = p ? symbolAt(p->symbol) : nullptr;
        // A name absent from the stop frame and a placement whose symbol index is out of range end
        // in the same fault. Null tells the caller that the fault is already recorded.
        if (!s) {
            fault(name, "not placed on frame " + std::to_string(m_scene.rootStopFrame) +
                            " of the root timeline");
            return nullptr;
        }
        if (s->kind != reel::SymbolKind::Clip) {
            fault(name, "not a clip");
            return nullptr;
        }
        return s;
    }

    // Armed on frame 2, it must be one object from there to the stop frame, taking taps.
    void checkOwnRightButton(const reel::Symbol& root) {
        const reel::Placement* p = reel::placementOn(root, "rightBtn", kArrowFrame);
        // In renografi_sp, which stops on frame 3, the placement found on frame 2 must itself last
        // to frame 3. A second one taking over the name on frame 3 does not count, as it would be
        // another object.
        if (!p || p->lastFrame < m_scene.rootStopFrame || !symbolAt(p->symbol)) {
            fault("rightBtn", "not placed on frames " + std::to_string(kArrowFrame) + " to " +
                                  std::to_string(m_scene.rootStopFrame) + " of the root timeline");
            return;
        }
        // symbolAt() was tested above with the same index, so it cannot be null here.
        if (!p->takesTaps || symbolAt(p->symbol)->kind == reel::SymbolKind::Picture) {
            fault("rightBtn", "takes no taps");
        }
    }

    void checkFixedStop(const reel::Symbol& root, const FixedStopClip& stopper) {
        const std::string item(stopper.instance);
        const reel::Symbol* s = placedClip(root, item);
        if (!s) {
            return;
        }
        if (s->className != stopper.className) {
            fault(item, "class " + reel::inQuotes(s->className) + ", expected '" +
                            std::string(stopper.className) + "'");
        }
        // A count equal to the frame passes: hdialyse1's lyd needs at least 865 frames and its
        // film at least 881.
        if (s->frameCount < stopper.frame) {
            fault(item, std::to_string(s->frameCount) + " frames, fewer than its " +
                            (stopper.handsOver ? "hand-over" : "stop") + " frame " +
                            std::to_string(stopper.frame));
        }
    }

    const SceneInfo& m_scene;
    const reel::Movie& m_movie;
    std::vector<std::string>& m_faults;
};

}  // namespace

void checkSceneMovie(const SceneInfo& scene, const reel::Movie& movie,
                     std::vector<std::string>& faults) {
    SceneMovieCheck(scene, movie, faults).run();
}

}  // namespace kidney
