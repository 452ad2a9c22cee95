/*
 * Compares a table of expected root-timeline objects with the placements and symbols of a loaded
 * movie, then looks up the close control nested in `content` and the sounds the topic catalogue
 * names. A short-lived ShellMovieCheck holds references to the movie and to the caller's fault
 * list, and appends to that list as it goes, so one run can report many faults. Only a missing or
 * non-clip root ends the run early, since there is then no timeline to search.
 */
#include "shell/shell_check.h"

#include <array>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_query.h"
#include "shell/shell.h"
#include "shell/topic_catalogue.h"

namespace kidney {

namespace {

// Decides which tests checkObject applies. Every kind must be placed across its frames; Clip and
// TapClip must also be clips, and Tap and TapClip must accept taps.
enum class Need {
    Any,      // shown, hidden or moved only
    Clip,     // played, stopped or filled by the code
    Tap,      // takes taps
    TapClip,  // takes taps and is played
};

struct Expected {
    const char* name;
    int first;  // one object (one placement) on frames first..last of the root timeline
    int last;
    Need need;
    // Zero leaves the length unchecked, as a null className does the class.
    int minFrames = 0;
    const char* className = nullptr;
};

constexpr int kTitle = Shell::kTitleFrame;
constexpr int kMenu = Shell::kMenuFrame;
constexpr int kPlayer = Shell::kPlayerFrame;

// clang-format off
constexpr std::array<Expected, 29> kObjects{{
    {"m_om_btn",       kTitle,  kTitle,  Need::Tap},
    {"m_indhold_btn",  kTitle,  kTitle,  Need::Tap},
    {"m_bruger_btn",   kTitle,  kTitle,  Need::Tap},
    {"start_btn",      kTitle,  kTitle,  Need::Tap},
    {"omOverlay",      kTitle,  kTitle,  Need::Any},
    {"indholdOverlay", kTitle,  kTitle,  Need::Any},
    {"brugerOverlay",  kTitle,  kTitle,  Need::Any},
    {"content",        kTitle,  kTitle,  Need::Clip, 4},  // its frames 2..4 hold the texts
    {"intro_lyd",      kTitle,  kTitle,  Need::Clip, 190},  // the start button stops it on 190
    {"btn1",           kMenu,   kMenu,   Need::Tap},
    {"btn2",           kMenu,   kMenu,   Need::Tap},
    {"btn3",           kMenu,   kMenu,   Need::Tap},
    {"btn4",           kMenu,   kMenu,   Need::Tap},
    {"btn5",           kMenu,   kMenu,   Need::Tap},
    {"btn6",           kMenu,   kMenu,   Need::Tap},
    {"btn7",           kMenu,   kMenu,   Need::Tap},
    {"info_btn",       kMenu,   kMenu,   Need::Tap},
    {"play_pil",       kMenu,   kMenu,   Need::Any},
    {"lyd",            kMenu,   kMenu,   Need::Clip, 3},  // plays from 2; hooked on its last but one
    {"fader",          kMenu,   kMenu,   Need::Clip},
    {"pello_figur",    kMenu,   kPlayer, Need::Any},
    {"darkBg",         kMenu,   kPlayer, Need::Any},
    {"noscene",        kMenu,   kPlayer, Need::Any},
    {"rightBtn",       kMenu,   kPlayer, Need::TapClip},
    {"leftBtn",        kMenu,   kPlayer, Need::TapClip},
    {"lukke",          kMenu,   kPlayer, Need::TapClip, 0, "lukkeknap_mc"},
    {"target",         kPlayer, kPlayer, Need::Clip},
    {"target2",        kPlayer, kPlayer, Need::Clip},
    {"target_taske",   kPlayer, kPlayer, Need::Clip},
}};
// clang-format on

class ShellMovieCheck {
  public:
    ShellMovieCheck(const reel::Movie& movie, std::vector<std::string>& faults)
        : m_movie(movie), m_faults(faults) {}

    void run() {
        if (m_movie.name != "shell") {
            fault("movie name", reel::inQuotes(m_movie.name) + ", expected 'shell'");
        }
        const reel::Symbol* root = symbolAt(m_movie.rootSymbol);
        if (!root || root->kind != reel::SymbolKind::Clip) {
            fault("root timeline", "not a clip");
            return;
        }
        // The movie holds the bare class name; registerShellClasses defines the same class with
        // the prefix `shell::`.
        if (root->className != "Shell") {
            fault("root timeline",
                  "class " + reel::inQuotes(root->className) + ", expected 'Shell'");
        }
        // A short root is reported without returning, so the objects it lacks are listed in the
        // same run.
        if (root->frameCount < kPlayer) {
            fault("root timeline", std::to_string(root->frameCount) + " frames, fewer than " +
                                       std::to_string(kPlayer));
        }
        for (const Expected& e : kObjects) {
            checkObject(*root, e);
        }
        // If `content` is not placed, the table loop has already reported it, so nothing is added
        // here.
        if (const reel::Symbol* content = placed(*root, "content", kTitle)) {
            checkCloseControl(*content);
        }
        for (const Topic& topic : topicCatalogue()) {
            checkSound(topic.previewSound);
        }
        checkSound(kGreetingSound);
    }

  private:
    void fault(const std::string& item, const std::string& what) {
        m_faults.push_back("shell: " + item + ": " + what);
    }

    // Returns null for an index outside the symbol list, which callers treat like an object that
    // is not placed. The pointer leads into the movie's own list and is not owned.
    const reel::Symbol* symbolAt(int index) const {
        if (index < 0 || static_cast<size_t>(index) >= m_movie.symbols.size()) {
            return nullptr;
        }
        return &m_movie.symbols[static_cast<size_t>(index)];
    }

    const reel::Symbol* placed(const reel::Symbol& in, const char* name, int frame) const {
        const reel::Placement* p = reel::placementOn(in, name, frame);
        return p ? symbolAt(p->symbol) : nullptr;
    }

    static std::string frames(int first, int last) {
        return first == last ? "frame " + std::to_string(first)
                             : "frames " + std::to_string(first) + " to " + std::to_string(last);
    }

    void checkObject(const reel::Symbol& root, const Expected& e) {
        const reel::Placement* p = reel::placementOn(root, e.name, e.first);
        const reel::Symbol* s = p ? symbolAt(p->symbol) : nullptr;
        // The placement found on the first frame must reach the last one. For `rightBtn`, expected
        // on frames 3 to 4, a placement ending on 3 fails even if another one starts on 4.
        if (!s || p->lastFrame < e.last) {
            // One placement across the frames: the object keeps its state and handlers there.
            fault(e.name, "not placed as one object on " + frames(e.first, e.last));
            return;
        }
        const bool clip = s->kind == reel::SymbolKind::Clip;
        // Returns at once, since tap and length results say little about an object of the wrong
        // kind.
        if ((e.need == Need::Clip || e.need == Need::TapClip) && !clip) {
            fault(e.name, "not a clip");
            return;
        }
        // Both conditions count: the placement must have taps switched on, and a picture fails
        // even then.
        if ((e.need == Need::Tap || e.need == Need::TapClip) &&
            (!p->takesTaps || s->kind == reel::SymbolKind::Picture)) {
            fault(e.name, "takes no taps");
        }
        // The minimum for `lyd` follows from menuSetUp, which plays it from frame 2 and hooks its
        // second-to-last frame. With 3 frames the hook sits on frame 2; with 2 frames it would sit
        // on frame 1, before the start.
        if (e.minFrames > 0 && s->frameCount < e.minFrames) {
            fault(e.name, std::to_string(s->frameCount) + " frames, fewer than " +
                              std::to_string(e.minFrames));
        }
        if (e.className && s->className != e.className) {
            fault(e.name,
                  "class " + reel::inQuotes(s->className) + ", expected '" + e.className + "'");
        }
    }

    // Closing an overlay reaches `contentBtn` on whatever frame `content` stands.
    void checkCloseControl(const reel::Symbol& content) {
        const reel::Placement* p = reel::placementOn(content, "contentBtn", 1);
        const reel::Symbol* s = p ? symbolAt(p->symbol) : nullptr;
        // With a `content` of 4 frames, the button's placement must start by frame 1 and last
        // through frame 4; ending on 3 is a fault.
        if (!s || p->lastFrame < content.frameCount) {
            fault("content.contentBtn",
                  "not placed as one object on every frame of content (1 to " +
                      std::to_string(content.frameCount) + ")");
            return;
        }
        if (!p->takesTaps || s->kind == reel::SymbolKind::Picture) {
            fault("content.contentBtn", "takes no taps");
        }
    }

    // Looks up the same class names that menuSetUp passes to makeSound, so a renamed sound must
    // change in the catalogue and the movie together.
    void checkSound(const std::string& className) {
        if (m_movie.soundLibrary.count(className) == 0) {
            fault("sound " + className, "not in the sound library");
        }
    }

    const reel::Movie& m_movie;
    std::vector<std::string>& m_faults;
};

}  // namespace

// The checker exists only for this call, so its two references need to stay valid no longer than
// that.
void checkShellMovie(const reel::Movie& movie, std::vector<std::string>& faults) {
    ShellMovieCheck(movie, faults).run();
}

}  // namespace kidney
