#include "app/scene_frames.h"

#include <algorithm>
#include <functional>

#include "runtime/display/clip.h"
#include "shell/shell.h"

namespace kidney {

namespace {

// A restore waits at most this many ticks for the new copy (a failed load never brings one).
constexpr int kPatience = 24 * 20;

std::shared_ptr<reel::Clip> sceneRoot(Shell& shell, const std::string& name) {
    for (const char* container : {"target", "target2"}) {
        reel::DisplayObject* box = shell.childByName(container);
        if (!box || !box->asContainer()) {
            continue;
        }
        for (const reel::DisplayObjectPtr& child : box->asContainer()->children()) {
            reel::Clip* clip = child->asClip();
            if (clip && clip->movie() && clip->movie()->def->name == name) {
                return std::static_pointer_cast<reel::Clip>(child);
            }
        }
    }
    return nullptr;
}

// Every named clip under `root`, depth first, with its path of instance names.
void eachNamedClip(reel::Clip& root,
                   const std::function<void(const std::string&, reel::Clip&)>& visit) {
    std::function<void(reel::Container&, const std::string&)> walk =
        [&](reel::Container& box, const std::string& prefix) {
            for (const reel::DisplayObjectPtr& child : box.children()) {
                std::string path = prefix;
                if (!child->name().empty()) {
                    path += (path.empty() ? "" : ".") + child->name();
                }
                if (reel::Clip* clip = child->asClip(); clip && !child->name().empty()) {
                    visit(path, *clip);
                }
                if (reel::Container* inner = child->asContainer()) {
                    walk(*inner, path);
                }
            }
        };
    walk(root, "");
}

}  // namespace

SceneFrames SceneFrames::keep(Shell& shell, const std::string& name) {
    SceneFrames kept;
    kept.m_scene = name;
    std::shared_ptr<reel::Clip> root = sceneRoot(shell, name);
    if (!root) {
        return kept;
    }
    kept.m_old = root;
    kept.m_rootFrame = root->currentFrame();
    eachNamedClip(*root, [&](const std::string& path, reel::Clip& clip) {
        kept.m_clips.push_back({path, clip.currentFrame(), clip.isPlaying()});
    });
    return kept;
}

bool SceneFrames::restore(Shell& shell, std::string& note) {
    if (m_clips.empty() || ++m_waited > kPatience) {
        return true;
    }
    std::shared_ptr<reel::Clip> root = sceneRoot(shell, m_scene);
    if (!root || root == m_old.lock()) {
        return false;  // the new copy is still on its way
    }
    // The root timeline's own first frames ask the shell for its arrows: they play as ever.
    if (root->isPlaying() && root->currentFrame() < m_rootFrame) {
        return false;
    }
    // Looked up afresh for each: moving a clip makes its timeline place other children.
    int moved = 0;
    int furthest = 0;
    for (const Kept& k : m_clips) {
        reel::Clip* found = nullptr;
        eachNamedClip(*root, [&](const std::string& path, reel::Clip& clip) {
            if (!found && path == k.path) {
                found = &clip;
            }
        });
        if (!found || k.frame < 1 || k.frame > found->totalFrames() ||
            (found->currentFrame() == k.frame && found->isPlaying() == k.playing)) {
            continue;
        }
        k.playing ? found->gotoAndPlay(k.frame) : found->gotoAndStop(k.frame);
        ++moved;
        furthest = std::max(furthest, k.frame);
    }
    note = moved ? m_scene + " is back where it was (" + std::to_string(moved) +
                       (moved == 1 ? " clip" : " clips") + " moved, the furthest to frame " +
                       std::to_string(furthest) + ")"
                 : m_scene + " starts from its beginning (no clip of it had moved on)";
    return true;
}

}  // namespace kidney
