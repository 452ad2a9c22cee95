#pragma once

// Hotspot scene movies built in code from a configuration row, and a player fixture that
// drives them: tick to the set-up frame, tap a button where a user would, read gains.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hotspot/hotspot_clip.h"
#include "hotspot/hotspot_config.h"
#include "hotspot/kugle_clips.h"
#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "tests/runtime/movie_builder.h"

namespace kidney::test {

struct SceneOptions {
    int clipFrames = 12;
    std::map<std::string, int> framesOf;  // per hotspot clip, overriding clipFrames
    // Hotspot clips that carry their sound themselves, with no inner `lyd`.
    std::set<std::string> withoutLyd;
    // Buttons are placed from frame 1 of the main clip, so they can be tapped before set-up.
    int filmFrames = 0;  // 0: the set-up frame plus 5
};

// The sound class of a hotspot clip's own sound, and a library sound for the narration.
inline std::string soundOf(const std::string& clip) {
    return clip + "_lyd";
}
inline constexpr const char* kNarration = "Fortaelling";

// A scene movie as the engine expects it: root timeline of 10 frames holding `film` of the
// row's class; on `film`, for every hotspot in flat order, its clip (resting on frame 1, an
// inner `lyd` with the clip's sound on frames 2 to the last), its glow and, above them, its
// button; `kugle` in the kidneys scene, the lamp and snoring controls in the night-machine
// scene. Button k stands at (60k + 20, 100), 40 x 40.
class HotspotSceneBuilder {
  public:
    HotspotSceneBuilder(const HotspotSceneConfig& config, SceneOptions options = {})
        : m_config(config), m_options(std::move(options)), m_b(config.scene) {
        build();
    }

    reel::LoadedMoviePtr load() { return m_b.build(m_root); }
    reel::Movie movie() { return *load()->def; }

  private:
    int picture() { return m_b.picture("pic" + std::to_string(m_pictures++), {0, 0, 40, 40}); }

    int lastFilmFrame() const {
        return m_options.filmFrames ? m_options.filmFrames : m_config.setupFrame + 5;
    }

    void placeOnFilm(int symbol, const std::string& name, double x, double y, bool visible = true) {
        reel::Placement& p = m_b.place(m_film, symbol, name, 1, lastFilmFrame(), x, y);
        p.visible = visible;
    }

    int hotspotClip(const std::string& name) {
        int frames = m_options.clipFrames;
        std::string className;
        bool kugleScene = m_config.scene == kKugleScene;
        if (kugleScene && name == "kiro") {
            frames = kKiroFrames;
            className = "kiros_68";
        } else if (kugleScene && name == "fimme") {
            frames = kFimmeFrames;
            className = "fimmes_66";
        }
        if (auto it = m_options.framesOf.find(name); it != m_options.framesOf.end()) {
            frames = it->second;
        }
        int clip = m_b.clip(name + "_mc", frames, className);
        if (className.empty()) {
            m_b.action(clip, 1, reel::FrameActionKind::Stop);
        }
        m_b.place(clip, picture(), "", 1, frames);
        m_b.sound(soundOf(name), 20);
        if (m_options.withoutLyd.count(name)) {
            m_b.frameSound(clip, 2, soundOf(name));
        } else {
            int lyd = m_b.clip(name + "_lyd_mc", 1);
            m_b.frameSound(lyd, 1, soundOf(name));
            m_b.place(clip, lyd, "lyd", 2, frames);
        }
        return clip;
    }

    void build() {
        m_film = m_b.clip("film", lastFilmFrame(), m_config.mainClass);
        const std::vector<std::string> buttons = m_config.flatButtons();
        // Back to front: every clip and glow, then the buttons above them all.
        for (size_t k = 0; k < m_config.clipOrder.size(); ++k) {
            double x = 60.0 * static_cast<double>(k) + 20;
            placeOnFilm(hotspotClip(m_config.clipOrder[k]), m_config.clipOrder[k], x, 100);
            int glow = m_b.clip(m_config.glowOrder[k] + "_mc", 1);
            placeOnFilm(glow, m_config.glowOrder[k], x, 100);
        }
        if (m_config.scene == kKugleScene) {
            int kugle = m_b.clip("kugle_mc", 1);
            for (const char* sub : {"h", "p"}) {
                int s = m_b.clip(std::string(sub) + "_mc", 1);
                m_b.place(s, picture(), "", 1, 1);
                m_b.place(kugle, s, sub, 1, 1);
            }
            placeOnFilm(kugle, "kugle", 500, 500);
        }
        for (size_t k = 0; k < buttons.size(); ++k) {
            int button = m_b.button(buttons[k] + "_btn", {0, 0, 40, 40});
            placeOnFilm(button, buttons[k], 60.0 * static_cast<double>(k) + 20, 100);
        }
        if (m_config.scene == kNightMachineScene) {
            buildNightMachine();
        }
        m_b.sound(kNarration, 30);
        m_root = m_b.clip("root", 10);
        m_b.action(m_root, 10, reel::FrameActionKind::Stop);
        m_b.place(m_root, m_film, "film", 1, 10);
    }

    // Controls at y = 300. `knap_off` is placed hidden and `fimme_knap2` shown, so that the
    // set-up's show and a first tap on the second snoring button are both visible.
    void buildNightMachine() {
        auto clip = [this](const std::string& name, int frames) {
            int c = m_b.clip(name + "_mc", frames);
            if (frames > 1) {
                m_b.action(c, 1, reel::FrameActionKind::Stop);
            }
            m_b.place(c, picture(), "", 1, frames);
            return c;
        };
        double x = 20;
        for (const auto& [name, frames] :
             std::vector<std::pair<std::string, int>>{{"sluk", 1},
                                                      {"lampe_klip", 6},
                                                      {"lampe_glow", 1},
                                                      {"fimme1", 8},
                                                      {"fimme2", 8},
                                                      {"fimme_glow", 1},
                                                      {"fimme", 1}}) {
            placeOnFilm(clip(name, frames), name, x, 500);
            x += 60;
        }
        x = 20;
        for (const char* name : {"knap_on", "knap_off", "fimme_knap1", "fimme_knap2"}) {
            int button = m_b.button(std::string(name) + "_btn", {0, 0, 40, 40});
            placeOnFilm(button, name, x, 300, std::string(name) != "knap_off");
            x += 60;
        }
    }

    HotspotSceneConfig m_config;
    SceneOptions m_options;
    reel::test::MovieBuilder m_b;
    int m_film = -1;
    int m_root = -1;
    int m_pictures = 0;
};

// A player on one hotspot scene, with the trace collected.
class HotspotPlayer {
  public:
    explicit HotspotPlayer(std::filesystem::path packageDir = ".")
        : m_session({std::move(packageDir)}) {
        m_session.setListener([this](const reel::HeadlessNote& note) {
            if (note.kind == reel::HeadlessNote::Trace) {
                traced.push_back(note.text);
            }
        });
    }

    reel::Player& player() { return m_session.player(); }

    // Registers the row's main clip class as "<scene>::<class>" (for rows outside the table)
    // and starts the movie.
    void startWithRow(const HotspotSceneConfig& row, reel::LoadedMoviePtr movie) {
        m_player.classes().define(row.scene + "::" + row.mainClass,
                                  [row] { return std::make_shared<HotspotMainClip>(row); });
        start(std::move(movie));
    }
    void start(reel::LoadedMoviePtr movie) { ASSERT_EQ(m_player.startMain(std::move(movie)), ""); }

    HotspotMainClip* film() {
        return m_player.mainRoot() ? m_player.mainRoot()->child<HotspotMainClip>("film") : nullptr;
    }

    // Ticks until the main clip holds still on its set-up frame (or `limit` ticks).
    bool tickToSetUp(int limit = 5000) {
        for (int i = 0; i < limit; ++i) {
            HotspotMainClip* f = film();
            if (f && f->currentFrame() == f->config().setupFrame && !f->isPlaying()) {
                return true;
            }
            m_player.tick();
        }
        return false;
    }
    void tick(int n = 1) { m_session.tick(n); }

    reel::DisplayObject* object(const std::string& name) {
        return film() ? film()->childByName(name) : nullptr;
    }
    reel::Clip* clip(const std::string& name) {
        return film() ? film()->child<reel::Clip>(name) : nullptr;
    }
    bool shown(const std::string& name) {
        reel::DisplayObject* o = object(name);
        return o && o->visible();
    }

    // Taps the object where the harness finds a point that reaches it; returns what hit testing
    // gave the tap to, null when no point reaches it (and nothing is tapped).
    reel::DisplayObject* tap(const std::string& name) {
        reel::DisplayObject* o = object(name);
        if (!o) {
            ADD_FAILURE() << "no object " << name;
            return nullptr;
        }
        std::optional<reel::StagePoint> p = reel::tapPoint(m_player, *o);
        return p ? m_player.tapAt(p->x, p->y) : nullptr;
    }

    // The gain of a sounding sound class; -1 when it is not sounding.
    double gain(const std::string& soundClass) {
        for (const reel::SoundingVoice& v : m_player.sounding()) {
            if (v.name == soundClass) {
                return v.gain;
            }
        }
        return -1;
    }
    void playNarration() {
        reel::SoundPtr s = m_player.makeSound(*m_player.mainRoot(), kNarration);
        ASSERT_TRUE(s);
        s->play();
    }

    bool playing(const std::string& name) {
        reel::Clip* c = clip(name);
        return c && c->isPlaying();
    }
    int frameOf(const std::string& name) {
        reel::Clip* c = clip(name);
        return c ? c->currentFrame() : 0;
    }
    // A clip at rest: on its first frame, not playing.
    bool atRest(const std::string& name) {
        reel::Clip* c = clip(name);
        return c && c->currentFrame() == 1 && !c->isPlaying();
    }

    // Declared before the session, whose trace writes into it.
    std::vector<std::string> traced;

  private:
    reel::HeadlessSession m_session;
    reel::Player& m_player = m_session.player();
};

}  // namespace kidney::test
