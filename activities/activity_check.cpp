/*
 * Compares a scene's movie with what the page code looks up in it by name, so a missing clip,
 * button, frame or sound shows up as a line of text. checkActivityScene picks a check by scene
 * name; the check finds the page's main clip and runs SceneCheck's tests on it, with the frame
 * numbers and name lists that the page headers declare. A fault is appended to the caller's list
 * and checking goes on, so one run can report many. A lookup that failed comes back null, and what
 * depends on it is skipped.
 */
#include "activities/activity_check.h"

#include <string>

#include "activities/colouring_page.h"
#include "activities/intensive_care_visit.h"
#include "activities/question_clips_page.h"
#include "runtime/movie/movie.h"
#include "runtime/movie/movie_query.h"

namespace kidney {

namespace {

const char* describeKind(reel::SymbolKind kind) {
    switch (kind) {
        case reel::SymbolKind::Picture:
            return "a picture";
        case reel::SymbolKind::Clip:
            return "a clip";
        case reel::SymbolKind::Button:
            return "a button";
    }
    // Reached by a kind with no case above. With no default label, compilers that check enum
    // switches can point out an enumerator left unhandled.
    return "an object";
}

// Either both pointers are set or both are null, since placed() fills the pair only when both
// lookups succeed. A null pair means the fault is already reported.
struct Placed {
    const reel::Placement* placement = nullptr;
    const reel::Symbol* symbol = nullptr;
};

// Collects the faults of one scene movie, each line naming the movie and the item.
class SceneCheck {
  public:
    SceneCheck(const std::string& scene, const reel::Movie& movie, std::vector<std::string>& faults)
        : m_scene(scene), m_movie(movie), m_faults(faults) {}

    const reel::Movie& movie() const { return m_movie; }

    // Gives lines such as "renografi_farve: btn3: is placed hidden, so it takes no taps".
    void fault(const std::string& item, const std::string& what) {
        m_faults.push_back(m_scene + ": " + item + ": " + what);
    }

    // The clip of class `className` on the root timeline (under `name` when one is given).
    const reel::Symbol* mainClip(const std::string& className, const std::string& name = {}) {
        const std::string item = name.empty() ? className : name;
        // rootSymbol is an index into symbols, so it is tested before root() is asked for the
        // timeline.
        if (m_movie.rootSymbol < 0 ||
            static_cast<size_t>(m_movie.rootSymbol) >= m_movie.symbols.size()) {
            fault(item, "the movie has no root timeline");
            return nullptr;
        }
        // The frame a placement covers plays no part here: the first placement that matches wins.
        // One whose symbol index is out of range is passed over.
        for (const reel::Placement& p : m_movie.root().placements) {
            const reel::Symbol* s = symbolAt(p.symbol);
            if (s && s->className == className && (name.empty() || p.name == name)) {
                return s;
            }
        }
        fault(item, name.empty() ? "no clip of class " + className + " on the root timeline"
                                 : "no clip of class " + className +
                                       " under this name on the root timeline");
        return nullptr;
    }

    // The placement under `name` in `in` covering `frame` and what it places; empty after a
    // fault.
    Placed placed(const reel::Symbol& in, const std::string& name, int frame) {
        const reel::Placement* p = reel::placementOn(in, name, frame);
        // A placement with an out-of-range symbol index counts as not placed, so callers never get
        // a placement without its symbol.
        const reel::Symbol* s = p ? symbolAt(p->symbol) : nullptr;
        if (!p || !s) {
            fault(name, "not placed on frame " + std::to_string(frame) + " of " + label(in));
            return {};
        }
        return {p, s};
    }

    // Like placed(), and the object must be able to take taps there.
    Placed tappable(const reel::Symbol& in, const std::string& name, int frame) {
        Placed found = placed(in, name, frame);
        if (!found.placement || !found.symbol) {
            return {};
        }
        // At most one of these three faults is reported, in this order: a picture that is also
        // hidden gives just the picture line.
        if (found.symbol->kind == reel::SymbolKind::Picture) {
            fault(name, "is a picture, which takes no taps; it must be a clip or a button");
        } else if (!found.placement->takesTaps) {
            fault(name, "is placed not to take taps");
        } else if (!found.placement->visible) {
            fault(name, "is placed hidden, so it takes no taps");
        }
        // Returned even after one of the faults above, so the caller can test more of the same
        // object, such as the colour of a hidden swatch.
        return found;
    }

    // Like placed(), and the object must be a clip of at least `frames` frames.
    const reel::Symbol* clipOf(const reel::Symbol& in, const std::string& name, int frame,
                               int frames) {
        const reel::Symbol* s = placed(in, name, frame).symbol;
        if (!s) {
            return nullptr;
        }
        if (s->kind != reel::SymbolKind::Clip) {
            fault(name, std::string("is ") + describeKind(s->kind) + "; it must be a clip");
            return nullptr;
        }
        // Too few frames is reported, but the clip is still returned, unlike in the two cases
        // above; its class and contents can then be checked too.
        atLeastFrames(name, *s, frames);
        return s;
    }

    // Frames count from 1, so a clip whose last needed frame is 155 passes with exactly 155 frames
    // and fails with 154.
    void atLeastFrames(const std::string& item, const reel::Symbol& s, int frames) {
        if (s.frameCount < frames) {
            fault(item, "has " + std::to_string(s.frameCount) + " frames; it needs at least " +
                            std::to_string(frames));
        }
    }

    void hasClass(const std::string& item, const reel::Symbol& s, const std::string& className) {
        if (s.className != className) {
            fault(item, "is of class '" + s.className + "'; it must be of class " + className);
        }
    }

    void hasSound(const std::string& soundClass) {
        if (!m_movie.soundLibrary.count(soundClass)) {
            fault(soundClass, "no such sound class in the sound library");
        }
    }

    // Searches the movie's whole symbol table, not the root timeline, so it also finds a clip
    // nested inside another. Reports nothing itself; the caller has to.
    const reel::Symbol* symbolWithClass(const std::string& className) const {
        for (const reel::Symbol& s : m_movie.symbols) {
            if (s.kind == reel::SymbolKind::Clip && s.className == className) {
                return &s;
            }
        }
        return nullptr;
    }

    // The pointer leads into the movie's own table and holds only as long as that table is
    // unchanged.
    const reel::Symbol* symbolAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_movie.symbols.size()) {
            return nullptr;
        }
        return &m_movie.symbols[static_cast<size_t>(index)];
    }

  private:
    // A symbol without a class is named by its id, so the fault still tells where to look.
    static std::string label(const reel::Symbol& s) {
        return s.className.empty() ? "clip '" + s.id + "'" : s.className;
    }

    // References, not copies: scene name, movie and fault list must outlive the check, as they do
    // in checkActivityScene, where it is a local.
    const std::string& m_scene;
    const reel::Movie& m_movie;
    std::vector<std::string>& m_faults;
};

void checkIntensiveCare(SceneCheck& check) {
    const reel::Symbol* page = check.mainClip("film_besog_intensiv_1");
    if (!page) {
        return;
    }
    constexpr int frame = film_besog_intensiv_1::kChooserFrame;
    // On a shorter page the lookups on frame 369 could not succeed, so the cause is reported once
    // instead of one fault per button and clip.
    if (page->frameCount < frame) {
        check.atLeastFrames("film_besog_intensiv_1", *page, frame);
        return;
    }
    // These names, and the clips and sounds below, repeat the kRooms table, which is private to
    // intensive_care_visit.cpp. A change there has to be made here as well.
    for (const char* button : {"knap1", "knap2", "knap3", "knap4"}) {
        check.tappable(*page, button, frame);
    }
    for (const char* room : {"ophold", "personale", "stue", "spil"}) {
        check.clipOf(*page, room, frame, film_besog_intensiv_1::kRoomClipStart);
    }
    // Only its presence matters: the page switches the arrow's taps off itself.
    check.placed(*page, "play_pil", frame);
    for (const char* sound : {"opholdsstue_lyd", "personale_lyd", "sengestue_lyd", "skabet_lyd"}) {
        check.hasSound(sound);
    }
}

void checkColouringPage(SceneCheck& check) {
    const reel::Symbol* page = check.mainClip("farve1_1");
    if (!page) {
        return;
    }
    // setUp runs on frame 1 and takes its objects there, so that is the frame to test.
    for (const char* object : farve1_1::objectNames()) {
        check.tappable(*page, object, 1);
    }
    for (int i = 1; i <= farve1_1::kSwatches; ++i) {
        const std::string name = "btn" + std::to_string(i);
        const reel::Placement* swatch = check.tappable(*page, name, 1).placement;
        // colorClick reads the paint from the swatch's colour offsets, so the swatch must carry a
        // transform. A null swatch has been reported by tappable().
        if (swatch && !swatch->color) {
            check.fault(name, "has no colour transform of its own, so it gives black");
        }
    }
    check.placed(*page, "penselSpids", 1);
    check.tappable(*page, "restart", 1);
    // Asking for one frame leaves the length to the stricter test below, so a short wiper gives
    // one fault, not two.
    if (const reel::Symbol* wiper = check.clipOf(*page, "visker", 1, 1)) {
        check.hasClass("visker", *wiper, "visker_41");
        // Its hook takes the last frame, which must lie after the frame that shows restart.
        check.atLeastFrames("visker", *wiper, visker_41::kShowFrame + 1);
    }
}

void checkQuestionClipsPage(SceneCheck& check) {
    if (const reel::Symbol* page = check.mainClip("film_lunge_sp_1", "film")) {
        for (int n = 1; n <= film_lunge_sp_1::kQuestions; ++n) {
            const QuestionClipClass& q = kQuestionClipClasses[n - 1];
            const std::string name = "sp" + std::to_string(n);
            // The clip's finish() is bound to endFrame, so the timeline has to reach it.
            if (const reel::Symbol* clip = check.clipOf(*page, name, 1, q.endFrame)) {
                check.hasClass(name, *clip, q.className);
                // playQuestion looks for the glow just after the clip has been put back on frame
                // 1.
                if (!reel::symbolOn(check.movie(), *clip, "glow", 1)) {
                    check.fault(name + ".glow", "not placed on frame 1 of " + name);
                }
            }
            check.tappable(*page, name + "_knap", 1);
        }
    }
    // Stands outside the page test, so it is also checked when the main clip is missing.
    const reel::Symbol* print = check.symbolWithClass("printknap_12");
    if (!print) {
        check.fault("printknap_12", "no clip of this class in the movie");
    } else {
        check.atLeastFrames("printknap_12", *print, printknap_12::kLastFrame);
    }
}

}  // namespace

void checkActivityScene(const std::string& scene, const reel::Movie& movie,
                        std::vector<std::string>& faults) {
    SceneCheck check(scene, movie, faults);
    if (scene == "intensivafd1") {
        checkIntensiveCare(check);
    } else if (scene == "renografi_farve") {
        checkColouringPage(check);
    } else if (scene == "renografi_sp") {
        checkQuestionClipsPage(check);
    }
}

}  // namespace kidney
