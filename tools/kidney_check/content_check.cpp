#include "tools/kidney_check/content_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "activities/colouring_page.h"
#include "activities/intensive_care_visit.h"
#include "app/headless_app.h"
#include "hotspot/hotspot_config.h"
#include "runtime/display/clip.h"
#include "runtime/display/container.h"
#include "runtime/load/loaded_movie.h"
#include "scenes/scene_catalogue.h"
#include "tools/kidney_check/stage_rules.h"
#include "tools/kidney_check/stage_survey.h"

namespace kidney::check {

namespace {

constexpr int kTicksPerSecond = 24;
constexpr int kSurveyEvery = 12;     // ticks between two looks at the stage
constexpr int kArrivalBudget = 240;  // ticks a scene may take to arrive
constexpr int kIntroBudget = 24 * 120;
constexpr int kMostControls = 64;       // taps on one scene's controls
constexpr int kAnswerBudget = 24 * 20;  // ticks a tap's answer may take
constexpr int kWatchTicks = 24;         // a control's answer without a clip of its own
constexpr int kWatchEvery = 6;          // ticks between two looks while an answer plays
const reel::Rect kStage{0, 0, 1024, 768};
// Two texts overlap where both draw all over a square this wide (not along a shared outline).
constexpr double kSolidOverlap = 8;
// The shell's controls that scene art must leave uncovered while a scene is on view.
constexpr const char* kShellControls[] = {"rightBtn", "leftBtn", "lukke", "pello_figur"};
constexpr const char* kOverlayButtons[] = {"m_om_btn", "m_indhold_btn", "m_bruger_btn"};
constexpr const char* kOverlays[] = {"omOverlay", "indholdOverlay", "brugerOverlay", "content"};

size_t ticksOf(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kTicksPerSecond));
}

std::string seconds(size_t ticks) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ticks) / kTicksPerSecond);
    return text;
}

std::string size(const reel::Rect& r) {
    char text[48];
    std::snprintf(text, sizeof text, "%.0f x %.0f", r.width, r.height);
    return text;
}

bool isDescendant(const reel::DisplayObject* o, const reel::DisplayObject* of) {
    for (; o; o = o->parent()) {
        if (o == of) {
            return true;
        }
    }
    return false;
}

// Faults, each (scene, what, object) once, at the first frame it was seen.
class FaultLog {
  public:
    void add(const std::string& key, std::string line) {
        if (m_keys.insert(key).second) {
            lines.push_back(std::move(line));
        }
    }
    std::vector<std::string> lines;

  private:
    std::set<std::string> m_keys;
};

// Where the stage is read: the scene (or "shell") and the clip whose frame names the moment.
struct Moment {
    std::string scene;
    const reel::Clip* clock = nullptr;
    std::string clockName;
    const reel::DisplayObject* sceneRoot = nullptr;

    std::string frame() const {
        return "frame " + std::to_string(clock ? clock->currentFrame() : 0) + " of " + clockName;
    }
};

// The pictures that can be seen: those above the topmost opaque picture covering the stage.
size_t firstSeen(const StageSurvey& s) {
    for (size_t i = s.pictures.size(); i-- > 0;) {
        const ShownPicture& p = s.pictures[i];
        const reel::Rect& b = p.bounds;
        if (p.opacity < 0.99 || b.x > 0.5 || b.y > 0.5 || b.x + b.width < kStage.width - 0.5 ||
            b.y + b.height < kStage.height - 0.5) {
            continue;
        }
        bool opaque = true;
        reel::Matrix toPicture;
        p.toStage.invert(toPicture);
        for (double fx : {0.02, 0.5, 0.98}) {
            for (double fy : {0.02, 0.5, 0.98}) {
                double px = 0, py = 0;
                toPicture.apply(fx * kStage.width, fy * kStage.height, px, py);
                opaque = opaque && visibleAt(p, px, py);
            }
        }
        if (opaque) {
            return i;
        }
    }
    return 0;
}

// A picture of a title overlay: its backdrop or the content panel it opens.
bool isOverlay(const ShownPicture& p) {
    for (const char* name : kOverlays) {
        if (p.name.starts_with(std::string(name) + ".")) {
            return true;
        }
    }
    return false;
}

// The shell's fade between two scenes covers everything for a moment, on purpose.
bool isTransition(const ShownPicture& p) {
    return !p.inScene && (p.name == "fader" || p.name.starts_with("fader."));
}

// Texts cut by the stage edge on a look, by name: where they stood.
using CutTexts = std::map<std::string, reel::Rect>;

// The texts from picture `from` on (drawing order) against everything drawn above them. With
// `cutBefore` (the texts cut on the previous look), a cut text counts once it rests where it
// was: one sliding onto the stage is cut only on its way.
void checkTexts(const StageSurvey& s, const Moment& at, FaultLog& log, size_t from = 0,
                CutTexts* cutBefore = nullptr) {
    const size_t first = std::max(from, firstSeen(s));
    CutTexts cutNow;
    for (size_t i = first; i < s.pictures.size(); ++i) {
        const ShownPicture& text = s.pictures[i];
        if (!text.text) {
            continue;
        }
        const std::string who = at.scene + ": " + text.name + ": text ";
        const reel::Rect on = intersection(text.bounds, kStage);
        if (on.width < text.bounds.width - 0.5 || on.height < text.bounds.height - 0.5) {
            cutNow[text.name] = text.bounds;
            const auto before = cutBefore ? cutBefore->find(text.name) : CutTexts::iterator{};
            if (!cutBefore || (before != cutBefore->end() && before->second == text.bounds)) {
                log.add(who + "cut", who + "cut by the stage edge on " + at.frame());
            }
        }
        for (size_t j = i + 1; j < s.pictures.size(); ++j) {
            const ShownPicture& above = s.pictures[j];
            if (isTransition(above) || !overlaps(text.bounds, above.bounds)) {
                continue;
            }
            // Only where the text's picture draws: its empty margins hide nothing.
            if (!bothDrawIn(text, above, text.bounds, 3, above.text ? kSolidOverlap : 0)) {
                continue;
            }
            if (above.text) {
                log.add(who + "overlap " + above.name,
                        who + "overlaps the text " + above.name + " on " + at.frame());
            } else {
                log.add(who + "covered " + above.name,
                        who + "covered by " + above.name + " on " + at.frame());
            }
        }
    }
    if (cutBefore) {
        *cutBefore = std::move(cutNow);
    }
}

// Scene art meeting one of the shell's controls, drawn over it or lying under it: where both
// draw solidly, one hides the other. A scene's backdrops (pictures over half the stage or more) are
// meant to lie under everything.
void checkShellControls(const StageSurvey& s, reel::Container& shell, const Moment& at,
                        FaultLog& log) {
    const size_t first = firstSeen(s);
    const double half = kStage.width * kStage.height / 2;
    for (const char* name : kShellControls) {
        const reel::DisplayObject* control = shell.childByName(name);
        if (!control || !kidney::HeadlessApp::shownOnStage(*control)) {
            continue;
        }
        for (size_t c = first; c < s.pictures.size(); ++c) {
            const ShownPicture& look = s.pictures[c];
            if (!isDescendant(look.picture, control)) {
                continue;
            }
            for (size_t i = first; i < s.pictures.size(); ++i) {
                const ShownPicture& p = s.pictures[i];
                if (!p.inScene || p.bounds.width * p.bounds.height >= half ||
                    !overlaps(p.bounds, look.bounds) ||
                    !bothDrawIn(p, look, look.bounds, 3, 0, kSolidAlpha)) {
                    continue;
                }
                const std::string who = at.scene + ": " + p.name + ": ";
                log.add(who + name, who + (i > c ? "covers" : "lies under") + " the shell's " +
                                        name + " on " + at.frame());
            }
        }
    }
}

// The colouring page's paintable objects lie in layers by design (a figure on the wall): the
// topmost takes the tap, so they do not count as overlapping one another.
bool paintable(const Moment& at, const TapTarget& t) {
    if (at.scene != "renografi_farve" || !t.inScene) {
        return false;
    }
    for (const char* name : farve1_1::objectNames()) {
        if (t.object->name() == name) {
            return true;
        }
    }
    return false;
}

// Tap targets too small, and controls that overlap.
void checkTargets(const StageSurvey& s, const Moment& at, FaultLog& log) {
    for (size_t i = 0; i < s.targets.size(); ++i) {
        const TapTarget& t = s.targets[i];
        const std::string who = at.scene + ": " + (t.inScene ? "" : "shell's ") + t.name + ": ";
        if (t.bounds.width < kSmallestTarget - 0.5 || t.bounds.height < kSmallestTarget - 0.5) {
            log.add(who + "small",
                    who + "tap target " + size(t.bounds) + ", under 88 x 88, on " + at.frame());
        }
        for (size_t j = i + 1; j < s.targets.size(); ++j) {
            const TapTarget& u = s.targets[j];
            if (isDescendant(t.object, u.object) || isDescendant(u.object, t.object) ||
                (paintable(at, t) && paintable(at, u)) || !overlaps(t.bounds, u.bounds)) {
                continue;
            }
            if (bothHitIn(*t.object, *u.object, intersection(t.bounds, u.bounds))) {
                const std::string other = (u.inScene ? "" : "the shell's ") + u.name;
                log.add(who + "overlap " + other,
                        who + "overlaps the control " + other + " on " + at.frame());
            }
        }
    }
}

class ContentWalk {
  public:
    explicit ContentWalk(const reel::HeadlessOptions& harness) : m_harness(harness) {}

    std::vector<std::string> run() {
        checkTitleOverlays();
        auto app = startApp();
        if (!app) {
            return std::move(m_log.lines);
        }
        m_app = app.get();
        Moment shell{"shell", m_app->shell(), "the shell", nullptr};
        if (!m_app->tapShellObject("start_btn")) {
            m_log.add("start", "shell: start_btn: no tap reaches it on the title screen");
            return std::move(m_log.lines);
        }
        m_app->tick(2 * kTicksPerSecond);
        lookAt(shell, true);
        for (int topic = 1; topic <= kTopicCount; ++topic) {
            walkTopic(topic);
        }
        return std::move(m_log.lines);
    }

  private:
    std::unique_ptr<kidney::HeadlessApp> startApp() {
        reel::HeadlessOptions options = m_harness;
        options.loadThreads = false;
        auto app = std::make_unique<kidney::HeadlessApp>(options);
        app->player().setAudioSink([this](const float* samples, size_t frames) {
            double sum = 0;
            for (size_t i = 0; i < frames * 2; ++i) {
                sum += static_cast<double>(samples[i]) * samples[i];
            }
            const double rms = frames ? std::sqrt(sum / static_cast<double>(frames * 2)) : 0;
            m_levels.push_back(rms > 1e-9 ? 20 * std::log10(rms) : -180);
        });
        const std::string fault = app->start();
        if (!fault.empty()) {
            m_log.add("start", "shell: " + fault);
            return nullptr;
        }
        for (int i = 0; i < kArrivalBudget && app->shellFrame() < Shell::kTitleFrame; ++i) {
            app->tick();
        }
        app->tick();
        return app;
    }

    // Each overlay of the title screen, open, must leave start_btn uncovered.
    void checkTitleOverlays() {
        for (const char* button : kOverlayButtons) {
            auto app = startApp();
            if (!app) {
                return;
            }
            m_app = app.get();
            Moment shell{"shell", m_app->shell(), "the shell", nullptr};
            if (button == kOverlayButtons[0]) {
                lookAt(shell, true);
            }
            if (!m_app->tapShellObject(button)) {
                m_log.add(
                    std::string("overlay ") + button,
                    std::string("shell: ") + button + ": no tap reaches it on " + shell.frame());
                continue;
            }
            m_app->tick(kTicksPerSecond);
            const StageSurvey s = surveyStage(m_app->player(), nullptr);
            const reel::DisplayObject* start = m_app->shellObject("start_btn");
            if (!start) {
                continue;
            }
            size_t lowest = s.pictures.size();
            for (size_t i = 0; i < s.pictures.size(); ++i) {
                if (isDescendant(s.pictures[i].picture, start)) {
                    lowest = std::min(lowest, i);
                }
            }
            // The open overlay's own texts; what it lays itself over is not read meanwhile.
            size_t overlay = s.pictures.size();
            for (size_t i = 0; i < s.pictures.size() && overlay == s.pictures.size(); ++i) {
                if (isOverlay(s.pictures[i])) {
                    overlay = i;
                }
            }
            checkTexts(s, shell, m_log, overlay);
            const reel::Rect area = start->stageBounds();
            for (size_t i = lowest + 1; i < s.pictures.size(); ++i) {
                const ShownPicture& p = s.pictures[i];
                if (isOverlay(p) && overlaps(p.bounds, area) && drawsIn(p, area)) {
                    const std::string who = "shell: " + p.name + ": ";
                    m_log.add(who + "start_btn", who + "covers start_btn with the overlay of " +
                                                     button + " open, on " + shell.frame());
                }
            }
        }
        m_app = nullptr;
    }

    // `targets`: the taps work now, and everything rests where a child will use it.
    void lookAt(const Moment& at, bool targets) {
        StageSurvey s = surveyStage(m_app->player(), at.sceneRoot, targets);
        checkTexts(s, at, m_log, 0, targets ? nullptr : &m_cutBefore);
        if (at.sceneRoot) {
            checkShellControls(s, *m_app->shell(), at, m_log);
            const Where where{at.scene, at.frame()};
            const StageSurvey* before = m_before ? &*m_before : nullptr;
            report(m_lines.look(s, before, where));
            report(checkFaces(s, where));
            report(checkStaging(s, targets ? nullptr : before, where));
        }
        if (targets) {
            checkTargets(s, at, m_log);
        }
        m_before = std::move(s);
    }

    void report(const std::vector<Finding>& found) {
        for (const Finding& f : found) {
            m_log.add(f.key, f.line);
        }
    }

    // Taps every control of the scene a tap reaches now, one after another, and looks at the
    // stage while each tap's answer plays: texts covered or cut, faces covered, a spot's bubble
    // over its own item. A control that a tap shows (a switch's other side) is tapped too.
    void tapEverything(const SceneInfo& info, reel::Clip& root, const Moment& at) {
        const HotspotSceneConfig* hotspot = findHotspotScene(info.name);
        const int taps = info.kind == SceneKind::IntensiveCareVisit ? 2 : 1;
        std::set<std::string> tapped;
        for (int round = 0; round < kMostControls; ++round) {
            const StageSurvey s = surveyStage(m_app->player(), at.sceneRoot);
            const TapTarget* next = nullptr;
            for (const TapTarget& t : s.targets) {
                if (t.inScene && !tapped.count(t.name) && !steps(t.name)) {
                    next = &t;
                    break;
                }
            }
            if (!next) {
                return;
            }
            tapped.insert(next->name);
            const reel::DisplayObjectPtr control =
                std::const_pointer_cast<reel::DisplayObject>(next->object->shared_from_this());
            const std::string name = next->object->name();
            std::shared_ptr<reel::Clip> answer;
            if (hotspot) {
                const std::vector<std::string> buttons = hotspot->flatButtons();
                const auto it = std::find(buttons.begin(), buttons.end(), name);
                if (it != buttons.end()) {
                    const auto k = static_cast<size_t>(it - buttons.begin());
                    if (reel::Clip* c = findClip(root, hotspot->clipOrder[k])) {
                        answer = std::static_pointer_cast<reel::Clip>(c->shared_from_this());
                    }
                }
            }
            for (int n = 0; n < taps; ++n) {
                if (!m_app->tap(*control)) {
                    break;
                }
                watchAnswer(at, answer.get(), name);
            }
        }
    }

    static bool steps(const std::string& name) {
        return name == "rightBtn" || name == "leftBtn" || name == "lukke";
    }

    static reel::Clip* findClip(reel::Clip& root, const std::string& name) {
        reel::Container* film = root.child<reel::Container>("film");
        return film ? film->child<reel::Clip>(name) : nullptr;
    }

    // The stage while a tap's answer plays: `clip`, a spot's clip, until it rests again (or a
    // few seconds, for a control without one).
    void watchAnswer(const Moment& at, const reel::Clip* clip, const std::string& button) {
        const Moment tapMoment{at.scene, clip ? clip : at.clock,
                               (clip ? clip->name() : at.clockName) + " after tapping " + button,
                               at.sceneRoot};
        const int budget = clip ? std::min(clip->totalFrames() + 2, kAnswerBudget) : kWatchTicks;
        for (int t = 1; t <= budget; ++t) {
            m_app->tick();
            if (t % kWatchEvery == 0) {
                const StageSurvey s = surveyStage(m_app->player(), at.sceneRoot, false);
                checkTexts(s, tapMoment, m_log);
                const Where where{at.scene, tapMoment.frame()};
                report(checkFaces(s, where));
                if (clip) {
                    report(checkSpotBubble(s, *clip, where));
                }
            }
            if (clip && t > 2 && clip->currentFrame() == 1) {
                break;
            }
        }
        m_before.reset();
    }

    // The root timeline of `scene` when it is on view.
    std::shared_ptr<reel::Clip> sceneOnView(std::string_view scene) {
        for (const char* box : {"target", "target2", "target_taske"}) {
            reel::Container* c = m_app->shellBox(box);
            if (!c || c->children().empty()) {
                continue;
            }
            auto root = std::dynamic_pointer_cast<reel::Clip>(c->children().back());
            if (root && root->movie() && root->movie()->def->name == scene) {
                return root;
            }
        }
        return nullptr;
    }

    // The clip whose frames a scene's moments are told in.
    static std::pair<std::shared_ptr<const reel::Clip>, std::string> clockOf(
        const std::shared_ptr<reel::Clip>& root) {
        for (const reel::DisplayObjectPtr& c : root->children()) {
            if (c->name() == "film" && c->asClip()) {
                return {std::static_pointer_cast<const reel::Clip>(c), "film"};
            }
        }
        for (const reel::DisplayObjectPtr& c : root->children()) {
            if (auto visit = std::dynamic_pointer_cast<const film_besog_intensiv_1>(c)) {
                return {visit, c->name().empty() ? "the visit" : c->name()};
            }
        }
        return {root, "the root timeline"};
    }

    void walkTopic(int topic) {
        const std::string button = "btn" + std::to_string(topic);
        if (!m_app->tapShellObject(button.c_str()) || !m_app->tapShellObject(button.c_str())) {
            m_log.add("topic " + button, "shell: " + button + ": no tap reaches it on the menu");
            return;
        }
        const std::vector<const SceneInfo*> scenes = topicScenes(topic);
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!visit(*scenes[i], i + 1 == scenes.size())) {
                break;
            }
        }
        m_app->tapShellObject("lukke");
        m_app->tick(kTicksPerSecond);
    }

    // Plays one scene from its arrival; false when the walk cannot go on in this topic.
    bool visit(const SceneInfo& info, bool last) {
        const std::string name(info.name);
        // Held for the visit: the shell may let the scene go as it steps away.
        std::shared_ptr<reel::Clip> root;
        for (int i = 0; i < kArrivalBudget && !(root = sceneOnView(info.name)); ++i) {
            m_app->tick();
        }
        if (!root) {
            m_log.add(name + " arrival", name + ": never arrived on view");
            return false;
        }
        m_cutBefore.clear();
        m_before.reset();
        const auto [clock, clockName] = clockOf(root);
        const Moment at{name, clock.get(), clockName, root.get()};
        const HotspotSceneConfig* hotspot = findHotspotScene(info.name);
        const std::vector<FigureSeen> lastFigures = playIntroduction(info, root, clock, at);
        report(m_lines.settle(nullptr));
        if (info.kind == SceneKind::Film) {
            return true;  // it hands over by itself
        }
        const size_t ready = m_levels.size();
        const std::string readyFrame = at.frame();
        m_app->tick();
        lookAt(at, true);
        if (hotspot) {
            report(checkSetUpFigures(lastFigures,
                                     figuresOf(surveyStage(m_app->player(), root.get(), false)),
                                     {name, at.frame()}));
        }
        const bool mustSpeak = info.kind == SceneKind::ColouringPage ||
                               info.kind == SceneKind::QuestionClips ||
                               info.kind == SceneKind::IntensiveCareVisit;
        if (mustSpeak) {
            checkSpeaksSoon(at, ready, readyFrame);
        }
        tapEverything(info, *root, at);
        return last || stepOn(info, *root, at);
    }

    // When the introduction of a scene is over: its taps work, or its film hands over. Null for
    // a scene without one. `invites`: whether the introduction must end inviting a tap.
    static std::function<bool()> introductionEnd(const SceneInfo& info,
                                                 const std::shared_ptr<reel::Clip>& root,
                                                 const std::shared_ptr<const reel::Clip>& clock,
                                                 bool& invites) {
        invites = true;
        if (const HotspotSceneConfig* hotspot = findHotspotScene(info.name)) {
            const int setup = hotspot->setupFrame;
            return [clock, setup] { return clock->currentFrame() >= setup; };
        }
        if (info.kind == SceneKind::Film) {
            std::shared_ptr<const reel::Clip> handing;
            for (const FixedStopClip& c : fixedStopClips()) {
                for (const reel::DisplayObjectPtr& o : root->children()) {
                    if (c.scene == info.name && c.handsOver && o->name() == c.instance) {
                        handing = std::dynamic_pointer_cast<const reel::Clip>(o);
                    }
                }
            }
            const int frame = info.handOverFrame;
            invites = false;
            return [handing, frame] { return !handing || handing->currentFrame() >= frame; };
        }
        if (info.kind == SceneKind::IntensiveCareVisit) {
            const int frame = film_besog_intensiv_1::kChooserFrame;
            return [clock, frame] { return clock->currentFrame() >= frame; };
        }
        return nullptr;
    }

    // Plays the scene's introduction, looking at it as it goes, and judges it; the figures on
    // a hotspot scene's frame before its set-up.
    std::vector<FigureSeen> playIntroduction(const SceneInfo& info,
                                             const std::shared_ptr<reel::Clip>& root,
                                             const std::shared_ptr<const reel::Clip>& clock,
                                             const Moment& at) {
        std::vector<FigureSeen> lastFigures;  // on the introduction's last frame
        bool invites = true;
        const std::function<bool()> introDone = introductionEnd(info, root, clock, invites);
        if (!introDone) {
            return lastFigures;
        }
        const HotspotSceneConfig* hotspot = findHotspotScene(info.name);
        const size_t arrival = m_levels.size();
        int ticks = 0;
        std::vector<int> frames;
        while (!introDone() && ticks < kIntroBudget) {
            m_app->tick();
            frames.push_back(clock->currentFrame());
            if (++ticks % kSurveyEvery == 0) {
                lookAt(at, false);
            }
            if (hotspot && clock->currentFrame() == hotspot->setupFrame - 1) {
                lastFigures = figuresOf(surveyStage(m_app->player(), root.get(), false));
            }
        }
        if (!introDone()) {
            m_log.add(at.scene + " budget",
                      at.scene + ": introduction: the taps do not work within " +
                          seconds(static_cast<size_t>(kIntroBudget)) + ", on " + at.frame());
        }
        checkIntroduction(at, arrival, frames, invites);
        return lastFigures;
    }

    // A scene that must say what to do speaks within its first seconds from `readyFrame`, the
    // frame its taps begin to work on (`ready`: `m_levels`'s size then).
    void checkSpeaksSoon(const Moment& at, size_t ready, const std::string& readyFrame) {
        for (size_t i = 1; i < ticksOf(kSpeakWithinSeconds); i += kSurveyEvery) {
            m_app->tick(kSurveyEvery);
            lookAt(at, false);
        }
        bool spoke = false;
        for (size_t i = ready; i < m_levels.size() && i < ready + ticksOf(kSpeakWithinSeconds);
             ++i) {
            spoke = spoke || m_levels[i] >= kSilenceDbfs;
        }
        if (!spoke) {
            m_log.add(at.scene + " speaks", at.scene + ": silent for the first " +
                                                seconds(ticksOf(kSpeakWithinSeconds)) + " from " +
                                                readyFrame + ", says nothing to do");
        }
        lookAt(at, true);
    }

    // On to the next scene, as a child would; false when no tap reaches the right arrow.
    bool stepOn(const SceneInfo& info, reel::Clip& root, const Moment& at) {
        reel::DisplayObject* own =
            info.ending == SceneEnding::OwnRightButton ? root.childByName("rightBtn") : nullptr;
        const bool stepped = own ? m_app->tap(*own) : m_app->tapShellObject("rightBtn");
        if (!stepped) {
            m_log.add(at.scene + " step",
                      at.scene + ": no tap reaches its right arrow on " + at.frame());
            return false;
        }
        return true;
    }

    // `frames`: the clock's frame after each tick of the introduction, as `m_levels` ends.
    void checkIntroduction(const Moment& at, size_t arrival, const std::vector<int>& frames,
                           bool invites) {
        const std::vector<double> intro(m_levels.begin() + static_cast<long>(arrival),
                                        m_levels.end());
        auto frame = [&](size_t tick) {
            return std::to_string(tick < frames.size() ? frames[tick] : 0);
        };
        for (const Silence& s : silences(intro)) {
            if (s.ticks() > ticksOf(kLongestSilenceSeconds)) {
                m_log.add(at.scene + " silence " + std::to_string(s.first),
                          at.scene + ": introduction: silence of " + seconds(s.ticks()) +
                              " from frame " + frame(s.first) + " to frame " + frame(s.last) +
                              " of " + at.clockName + ", over " +
                              seconds(ticksOf(kLongestSilenceSeconds)));
            }
            if (invites && s.last + 1 == intro.size() &&
                s.ticks() > ticksOf(kLongestInvitationGapSeconds)) {
                m_log.add(at.scene + " invitation",
                          at.scene + ": introduction: the narration ends on frame " +
                              frame(s.first) + " of " + at.clockName + ", " + seconds(s.ticks()) +
                              " before the taps work on frame " + frame(s.last) + ", over " +
                              seconds(ticksOf(kLongestInvitationGapSeconds)));
            }
        }
    }

    reel::HeadlessOptions m_harness;
    kidney::HeadlessApp* m_app = nullptr;
    std::vector<double> m_levels;         // the mix's level of each tick run, dBFS
    CutTexts m_cutBefore;                 // on the last look at the scene
    std::optional<StageSurvey> m_before;  // the last look at the scene
    LineWatch m_lines;                    // the scene's lines, look after look
    FaultLog m_log;
};

}  // namespace

std::vector<Silence> silences(const std::vector<double>& levels) {
    std::vector<Silence> out;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] >= kSilenceDbfs) {
            continue;
        }
        if (!out.empty() && out.back().last + 1 == i) {
            out.back().last = i;
        } else {
            out.push_back({i, i});
        }
    }
    return out;
}

std::vector<std::string> checkContent(const std::filesystem::path& package) {
    reel::HeadlessOptions options;
    options.packageDir = package;
    return checkContent(options);
}

std::vector<std::string> checkContent(const reel::HeadlessOptions& options) {
    return ContentWalk(options).run();
}

}  // namespace kidney::check
