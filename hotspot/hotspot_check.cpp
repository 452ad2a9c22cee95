/*
 * Compares a hotspot scene's movie with its configuration row and reports each mismatch as a line
 * of text. The row's lists are checked first, without the movie; then the main clip is found, and
 * the later lookups are made on its set-up frame. Buttons, clips and glows are matched purely by
 * their position in the lists. Most checks record a fault and carry on, so one run can report
 * several, but a missing or unsuitable main clip ends the run early. Two scenes get extra checks
 * for objects that their own code relies on.
 */
#include "hotspot/hotspot_check.h"

#include <set>
#include <string>

#include "hotspot/hotspot_config.h"
#include "hotspot/kugle_clips.h"
#include "runtime/movie/movie.h"
#include "runtime/movie/movie_query.h"

namespace kidney {

namespace {

using reel::FrameActionKind;
using reel::Placement;
using reel::Symbol;
using reel::SymbolKind;

// An object placed on a clip: its placement and the symbol placed.
struct Placed {
    // Both pointers refer into the movie being checked, so a Placed must not outlive it.
    const Placement* placement = nullptr;
    const Symbol* symbol = nullptr;
    explicit operator bool() const { return placement && symbol; }
};

// Collects the faults of one hotspot scene, each line naming the movie and the item.
class HotspotCheck {
  public:
    // Keeps references to all three arguments, so they must outlive the object; checkHotspotMovie
    // uses it as a temporary within one call.
    HotspotCheck(const HotspotSceneConfig& config, const reel::Movie& movie,
                 std::vector<std::string>& faults)
        : m_config(config), m_movie(movie), m_faults(faults) {}

    // The order matters: m_film must be set before any lookup by name, since onSetUpFrame
    // dereferences it without a test.
    void run() {
        checkPositionRule();
        m_film = mainClip();
        if (!m_film) {
            return;
        }
        // Stopping here avoids a run of "not placed" faults that would all come from the one
        // missing frame.
        if (m_film->frameCount < m_config.setupFrame) {
            fault("film", std::to_string(m_film->frameCount) +
                              " frames, fewer than its set-up frame " +
                              std::to_string(m_config.setupFrame));
            return;
        }
        const std::vector<std::string> buttons = m_config.flatButtons();
        // Button k owns clip k and glow k. If a list is too short, an empty Placed stands in and
        // checkAbove skips it; the length itself was already reported by checkPositionRule.
        for (size_t k = 0; k < buttons.size(); ++k) {
            Placed button = placedButton(buttons[k], true);
            Placed clip =
                k < m_config.clipOrder.size() ? hotspotClip(m_config.clipOrder[k]) : Placed{};
            Placed glow =
                k < m_config.glowOrder.size() ? placedClip(m_config.glowOrder[k], true) : Placed{};
            checkAbove(button, buttons[k], clip);
            checkAbove(button, buttons[k], glow);
        }
        if (m_config.scene == kKugleScene) {
            checkKugleScene();
        }
        if (m_config.scene == kNightMachineScene) {
            checkNightMachine();
        }
    }

  private:
    void fault(const std::string& item, const std::string& what) {
        m_faults.push_back(m_config.scene + ": " + item + ": " + what);
    }

    // Gives null for an index outside the symbol table. The negative test comes first because a
    // cast of -1 to size_t would become a huge number.
    const Symbol* symbolAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_movie.symbols.size()) {
            return nullptr;
        }
        return &m_movie.symbols[static_cast<size_t>(index)];
    }

    // Lists and orders laid out by position: one clip and one glow per button, no name twice.
    void checkPositionRule() {
        // Differing lengths are faults but don't stop the check. With 5 buttons and 4 clips, the
        // first four pairs are still examined.
        const std::vector<std::string> buttons = m_config.flatButtons();
        if (m_config.clipOrder.size() != buttons.size()) {
            fault("configuration", std::to_string(m_config.clipOrder.size()) + " clips for " +
                                       std::to_string(buttons.size()) + " buttons");
        }
        if (m_config.glowOrder.size() != buttons.size()) {
            fault("configuration", std::to_string(m_config.glowOrder.size()) + " glows for " +
                                       std::to_string(buttons.size()) + " buttons");
        }
        // A name is reported on each repeat after its first appearance, so one listed three times
        // gives two faults. Each list has its own set, so a button and a clip may share a name.
        auto once = [this](const std::vector<std::string>& names, const char* what) {
            std::set<std::string> seen;
            for (const std::string& name : names) {
                if (!seen.insert(name).second) {
                    fault("configuration", std::string(what) + " " + name + " listed twice");
                }
            }
        };
        once(buttons, "button");
        once(m_config.clipOrder, "clip");
        once(m_config.glowOrder, "glow");
    }

    // The first placement named "film" decides the result: if it is not a clip or has the wrong
    // class, no later placement is tried. Null means that a fault has already been recorded.
    const Symbol* mainClip() {
        if (!symbolAt(m_movie.rootSymbol)) {
            fault("film", "the movie has no root timeline");
            return nullptr;
        }
        for (const Placement& p : m_movie.root().placements) {
            if (p.name != "film") {
                continue;
            }
            const Symbol* s = symbolAt(p.symbol);
            if (!s || s->kind != SymbolKind::Clip) {
                fault("film", "not a clip");
                return nullptr;
            }
            if (s->className != m_config.mainClass) {
                fault("film",
                      "class '" + s->className + "', expected '" + m_config.mainClass + "'");
                return nullptr;
            }
            return s;
        }
        fault("film", "no main clip on the root timeline");
        return nullptr;
    }

    // The placement of `name` on the main clip's set-up frame, with a fault when there is none.
    Placed onSetUpFrame(const std::string& name) {
        // The lookup is tied to the set-up frame because the scene's code fetches its children by
        // name there; an object placed only on other frames counts as missing.
        const Placement* p = reel::placementOn(*m_film, name, m_config.setupFrame);
        const Symbol* s = p ? symbolAt(p->symbol) : nullptr;
        if (!p || !s) {
            fault(name, "not placed on the set-up frame " + std::to_string(m_config.setupFrame) +
                            " of film");
            return {};
        }
        return {p, s};
    }

    // An object of the wrong kind is reported but still returned, so a caller that needs a clip
    // has to test the kind again. An empty result means only that nothing was found.
    Placed placedClip(const std::string& name, bool mustBeShown) {
        Placed o = onSetUpFrame(name);
        if (!o) {
            return o;
        }
        if (o.symbol->kind != SymbolKind::Clip) {
            fault(name, "not a clip");
        }
        if (mustBeShown && !o.placement->visible) {
            fault(name, "placed hidden");
        }
        return o;
    }

    // A picture is refused even if its placement takes taps. As in placedClip, a faulty button is
    // still returned, so its stacking order can be checked too.
    Placed placedButton(const std::string& name, bool mustBeShown) {
        Placed o = onSetUpFrame(name);
        if (!o) {
            return o;
        }
        if (o.symbol->kind == SymbolKind::Picture || !o.placement->takesTaps) {
            fault(name, "takes no taps");
        }
        if (mustBeShown && !o.placement->visible) {
            fault(name, "placed hidden");
        }
        return o;
    }

    // A hotspot clip: more than one frame, and resting on frame 1 until it is played.
    Placed hotspotClip(const std::string& name) {
        // Visibility is not required here, since a hotspot clip may be placed hidden.
        Placed o = placedClip(name, false);
        if (!o || o.symbol->kind != SymbolKind::Clip) {
            return o;
        }
        const Symbol& s = *o.symbol;
        if (s.frameCount < 2) {
            fault(name, "a hotspot clip of one frame");
        }
        // The two clips of the kidneys scene stop themselves in code.
        bool restsOnFrame1 = m_config.scene == kKugleScene &&
                             (s.className == "kiros_68" || s.className == "fimmes_66");
        for (const reel::FrameAction& a : s.actions) {
            // Either a plain stop on frame 1 or a jump from frame 1 to itself that stops counts as
            // resting. A stop on a later frame does not, as the clip would run on by itself until
            // then.
            if (a.frame == 1 && (a.kind == FrameActionKind::Stop ||
                                 (a.kind == FrameActionKind::GotoAndStop && a.target == 1))) {
                restsOnFrame1 = true;
            }
        }
        if (!restsOnFrame1) {
            fault(name, "does not stop on its frame 1");
        }
        return o;
    }

    // Placements are back to front: a button under its clip or glow would lose taps to it.
    void checkAbove(const Placed& button, const std::string& buttonName, const Placed& other) {
        // Both placements were looked up on the main clip, so comparing their addresses compares
        // their places in its list. A button at index 3 under a glow at index 5 is a fault if that
        // glow takes taps; with the indexes swapped it is not.
        if (button && other && other.placement->takesTaps && button.placement < other.placement) {
            fault(buttonName,
                  "placed under " + other.placement->name + ", which would take its taps");
        }
    }

    void checkKugleScene() {
        struct KugleClip {
            const char* name;
            const char* className;
            int frames;
        };
        // Class names and frame counts are pinned because the code for these two clips is written
        // for that content; a re-exported clip of another length has to be matched by its
        // constant.
        for (const KugleClip& k : {KugleClip{"kiro", "kiros_68", kKiroFrames},
                                   KugleClip{"fimme", "fimmes_66", kFimmeFrames}}) {
            const Symbol* s = reel::symbolOn(m_movie, *m_film, k.name, m_config.setupFrame);
            if (!s) {
                continue;  // already a fault of the row
            }
            if (s->className != k.className) {
                fault(k.name, "class '" + s->className + "', expected '" + k.className + "'");
            }
            if (s->frameCount != k.frames) {
                fault(k.name, std::to_string(s->frameCount) + " frames, expected " +
                                  std::to_string(k.frames));
            }
        }
        Placed kugle = placedClip("kugle", false);
        if (!kugle || kugle.symbol->kind != SymbolKind::Clip) {
            return;
        }
        const Symbol* s = kugle.symbol;
        // Hidden for a while by the hotspot clips: one object on every frame of `kugle`.
        for (const char* sub : {"h", "p"}) {
            // The placement found on frame 1 must itself last to the end. If kugle has 40 frames
            // and the placement ends on 39, that is a fault, even if another of the same name
            // follows: a new object would not keep the hidden state.
            const Placement* p = reel::placementOn(*s, sub, 1);
            if (!p || p->lastFrame < s->frameCount) {
                fault(std::string("kugle.") + sub, "not placed on every frame of kugle");
            }
        }
    }

    void checkNightMachine() {
        // These objects may start hidden, so only their presence and kind, or their taking of
        // taps, are checked.
        for (const char* button : {"knap_on", "knap_off", "fimme_knap1", "fimme_knap2"}) {
            placedButton(button, false);
        }
        for (const char* clip : {"sluk", "lampe_klip", "lampe_glow", "fimme_glow", "fimme"}) {
            placedClip(clip, false);
        }
        // Played from their frame 2.
        for (const char* clip : {"fimme1", "fimme2"}) {
            Placed o = placedClip(clip, false);
            // The kind is tested again because placedClip also returns objects that are not clips.
            if (o && o.symbol->kind == SymbolKind::Clip && o.symbol->frameCount < 2) {
                fault(clip, "a snoring clip of one frame");
            }
        }
    }

    const HotspotSceneConfig& m_config;
    const reel::Movie& m_movie;
    std::vector<std::string>& m_faults;
    const Symbol* m_film = nullptr;
};

}  // namespace

// A scene without a configuration row adds no faults, so this can be called for any scene name.
void checkHotspotScene(const std::string& scene, const reel::Movie& movie,
                       std::vector<std::string>& faults) {
    if (const HotspotSceneConfig* config = findHotspotScene(scene)) {
        checkHotspotMovie(*config, movie, faults);
    }
}

// Faults are appended to the list, so one list can gather the results of several scenes.
void checkHotspotMovie(const HotspotSceneConfig& config, const reel::Movie& movie,
                       std::vector<std::string>& faults) {
    HotspotCheck(config, movie, faults).run();
}

}  // namespace kidney
