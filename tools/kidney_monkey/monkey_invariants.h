#pragma once

// What must hold after every event and every tick, whatever a child does:
// - on the topic menu (shell frame 3) no container holds a scene;
// - once a topic is closed no scene arrives, until a topic is opened again, and a scene that
//   arrives belongs to the open topic;
// - on the scene player (frame 4) at least one container holds a scene;
// - in a hotspot scene at most one group A or B clip plays, and every button is hidden while
//   one does; in one that no step has frozen, when none plays, every A and B button is shown,
//   and every C, D or E button whose clip does not play;
// - the no-scene notice shows only inside a topic;
// - on an architecture other than "ARM" the app never quits.
// A topic counts as open from its opening tap ("Scene Array lenght: ...", after "Chosen: "
// and the button's name) to its close ("End_by_click"), as the shell writes them to the trace.

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_app.h"
#include "hotspot/hotspot_clip.h"
#include "scenes/scene_catalogue.h"
#include "shell/topic_catalogue.h"

namespace kidney::monkey {

struct Violation {
    std::string id;      // which invariant; a shrunk run must break the same one
    std::string detail;  // what was seen
};

inline constexpr const char* kSceneContainers[] = {"target", "target2", "target_taske"};

// The scene movie's name of the root timeline `o`, or "?".
inline std::string sceneName(const reel::DisplayObject& o) {
    const reel::Clip* clip = o.asClip();
    return clip && clip->movie() && clip->movie()->def ? clip->movie()->def->name : "?";
}

inline std::string withoutQuery(const std::string& address) {
    return address.substr(0, address.find('?'));
}

// The hotspot engines inside a scene: its main clip, found a few levels down.
inline void findEngines(reel::DisplayObject& o, int depth, std::vector<HotspotMainClip*>& out) {
    if (auto* engine = dynamic_cast<HotspotMainClip*>(&o)) {
        out.push_back(engine);
        return;
    }
    const reel::Container* box = o.asContainer();
    if (!box || depth == 0) {
        return;
    }
    for (const auto& child : box->children()) {
        findEngines(*child, depth - 1, out);
    }
}

class InvariantChecker {
  public:
    explicit InvariantChecker(bool quitsOnLifecycle) : m_quitsOnLifecycle(quitsOnLifecycle) {}

    // Takes what the app noted since the last call; a scene arriving when none may is reported.
    std::optional<Violation> observe(HeadlessApp& app) {
        std::optional<Violation> found;
        for (const AppNote& note : app.takeNotes()) {
            if (note.kind == AppNote::Trace) {
                if (note.text.starts_with(kChosen)) {
                    m_chosen = note.text.substr(std::strlen(kChosen));
                } else if (note.text.starts_with("Scene Array lenght: ")) {
                    m_open = true;
                    m_openScenes = scenesOfButton(m_chosen);
                } else if (note.text == "End_by_click") {
                    m_open = false;
                }
                continue;
            }
            const std::string address = withoutQuery(note.text);
            const SceneInfo* scene = sceneAtAddress(address);
            if (scene) {
                m_topics.insert(scene->topic);
                m_scenes.insert(std::string(scene->name));
            }
            if (found) {
                continue;
            }
            if (!m_open) {
                found = Violation{"scene-after-close",
                                  "the load of " + address + " completed with no topic open"};
                continue;
            }
            if (!m_openScenes.empty() && std::find(m_openScenes.begin(), m_openScenes.end(),
                                                   address) == m_openScenes.end()) {
                found = Violation{"scene-of-another-topic",
                                  address + " arrived, not a scene of the open topic"};
            }
        }
        return found;
    }

    std::optional<Violation> check(HeadlessApp& app) {
        if (std::optional<Violation> v = observe(app)) {
            return v;
        }
        if (app.quit() && !m_quitsOnLifecycle) {
            return Violation{"quit", "the app quit on an architecture other than \"ARM\""};
        }
        const int frame = app.shellFrame();
        if (frame == Shell::kMenuFrame || frame == Shell::kPlayerFrame) {
            if (std::optional<Violation> v = checkPlayer(app, frame)) {
                return v;
            }
        }
        return std::nullopt;
    }

    // A fresh start of the app: no topic is open.
    void closeTopic() { m_open = false; }
    const std::set<int>& topicsReached() const { return m_topics; }
    const std::set<std::string>& scenesReached() const { return m_scenes; }
    // Checks made while a hotspot engine was live, and while an A or B clip of one played.
    uint64_t hotspotChecks() const { return m_hotspotChecks; }
    uint64_t abPlayingChecks() const { return m_abPlayingChecks; }
    uint64_t freeChecks() const { return m_freeChecks; }

  private:
    static constexpr const char* kChosen = "Chosen: ";

    // The scene list of the topic whose button is `button`; empty for another name.
    static std::vector<std::string> scenesOfButton(const std::string& button) {
        const auto topics = topicCatalogue();
        for (size_t i = 0; i < topics.size(); ++i) {
            if (button == topics[i].button) {
                return topicSceneList(i);
            }
        }
        return {};
    }

    std::optional<Violation> checkPlayer(HeadlessApp& app, int frame) {
        size_t held = 0;
        std::string heldText;
        m_engines.clear();
        m_frozen.clear();
        for (const char* name : kSceneContainers) {
            reel::Container* box = app.shellBox(name);
            if (!box) {
                continue;
            }
            for (const auto& scene : box->children()) {
                ++held;
                heldText += std::string(heldText.empty() ? "" : ", ") + name + " holds " +
                            sceneName(*scene);
                findEngines(*scene, 3, m_engines);
                const Shell* shell = app.shell();
                m_frozen.resize(m_engines.size(), shell && shell->frozen(*scene));
            }
        }
        if (frame == Shell::kMenuFrame && held > 0) {
            return Violation{"menu-holds-scene", "on the topic menu, " + heldText};
        }
        if (frame == Shell::kPlayerFrame && !m_open) {
            return Violation{"player-after-close", "the scene player shows after the close" +
                                                       (held ? ": " + heldText : std::string())};
        }
        if (frame == Shell::kPlayerFrame && held == 0) {
            return Violation{"player-without-scene", "the scene player holds no scene"};
        }
        if (reel::DisplayObject* notice = app.shellObject("noscene");
            notice && notice->visible() && !m_open) {
            return Violation{"noscene-outside-topic", "the no-scene notice shows on frame " +
                                                          std::to_string(frame) +
                                                          " with no topic open"};
        }
        for (size_t i = 0; i < m_engines.size(); ++i) {
            if (std::optional<Violation> v = checkEngine(*m_engines[i], m_frozen[i])) {
                return v;
            }
        }
        return std::nullopt;
    }

    // A hotspot clip plays from the tap until its last frame; there its hook has run and it
    // goes back to its first frame to hold still.
    static bool playing(const reel::Clip* clip) {
        return clip && clip->isPlaying() && clip->currentFrame() < clip->totalFrames();
    }

    std::optional<Violation> checkEngine(HotspotMainClip& engine, bool frozen) {
        if (!engine.mcInstantiated) {
            return std::nullopt;
        }
        ++m_hotspotChecks;
        const size_t groupAB = engine.aBtnArr.size() + engine.bBtnArr.size();
        std::vector<std::string> playingAB;
        for (size_t k = 0; k < groupAB && k < engine.mcArr.size(); ++k) {
            if (playing(engine.mcArr[k].get())) {
                playingAB.push_back(engine.mcArr[k]->name());
            }
        }
        const reel::ClipPtr root = engine.movieRoot();
        const std::string scene = root ? sceneName(*root) : "?";
        if (playingAB.empty()) {
            // A frozen scene's clips stopped where they stood, their buttons as they were.
            return frozen ? std::nullopt : checkFreeEngine(engine, scene);
        }
        ++m_abPlayingChecks;
        if (playingAB.size() > 1) {
            std::string names;
            for (const std::string& n : playingAB) {
                names += (names.empty() ? "" : ", ") + n;
            }
            return Violation{"two-ab-clips",
                             scene + ": group A or B clips " + names + " play at once"};
        }
        for (const auto* list : {&engine.aBtnArr, &engine.bBtnArr, &engine.cBtnArr, &engine.dBtnArr,
                                 &engine.eBtnArr}) {
            for (const reel::DisplayObjectPtr& button : *list) {
                if (button && button->visible()) {
                    return Violation{"button-shown-during-ab",
                                     scene + ": button " + button->name() + " shows while " +
                                         playingAB.front() + " plays"};
                }
            }
        }
        return std::nullopt;
    }

    // No A or B clip plays: every A and B button is shown, and every other button whose clip
    // does not play.
    std::optional<Violation> checkFreeEngine(HotspotMainClip& engine, const std::string& scene) {
        ++m_freeChecks;
        size_t position = 0;
        for (const auto* list : {&engine.aBtnArr, &engine.bBtnArr, &engine.cBtnArr, &engine.dBtnArr,
                                 &engine.eBtnArr}) {
            const bool groupAB = list == &engine.aBtnArr || list == &engine.bBtnArr;
            for (const reel::DisplayObjectPtr& button : *list) {
                const reel::Clip* clip =
                    position < engine.mcArr.size() ? engine.mcArr[position].get() : nullptr;
                ++position;
                if (!button || button->visible() || (!groupAB && playing(clip))) {
                    continue;
                }
                return Violation{"button-hidden-when-free",
                                 scene + ": button " + button->name() +
                                     " is hidden while no group A or B clip plays" +
                                     (groupAB ? "" : " and its clip does not play")};
            }
        }
        return std::nullopt;
    }

    bool m_quitsOnLifecycle;
    bool m_open = false;
    std::string m_chosen;                   // the topic button tapped last
    std::vector<std::string> m_openScenes;  // the open topic's scene addresses
    std::set<int> m_topics;
    std::set<std::string> m_scenes;
    uint64_t m_hotspotChecks = 0;
    uint64_t m_abPlayingChecks = 0;
    uint64_t m_freeChecks = 0;
    std::vector<HotspotMainClip*> m_engines;
    std::vector<bool> m_frozen;  // per engine: its scene is frozen
};

}  // namespace kidney::monkey
