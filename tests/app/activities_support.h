#pragma once

// Small movies of the three activity pages, built in code, and a player to tap them with.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "activities/activity_classes.h"
#include "activities/colouring_page.h"
#include "activities/question_clips_page.h"
#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "tests/runtime/movie_builder.h"

namespace kidney::activity_test {

using reel::test::MovieBuilder;

// The object a test counts on; a missing one ends the test with its name.
template <class T>
T& need(T* object, const std::string& what) {
    if (!object) {
        throw std::runtime_error("no object " + what);
    }
    return *object;
}

class ActivityPlayer {
  public:
    explicit ActivityPlayer(std::filesystem::path packageDir = ".")
        : m_session({std::move(packageDir)}) {
        m_session.setListener([this](const reel::HeadlessNote& note) {
            if (note.kind == reel::HeadlessNote::Trace) {
                m_trace.push_back(note.text);
            }
        });
        registerActivityClasses(player().classes());
    }

    std::string start(const reel::LoadedMoviePtr& movie) { return player().startMain(movie); }
    std::string start(const std::string& address) { return player().startMain(address); }
    reel::Player& player() { return m_session.player(); }
    reel::Clip& root() { return need(player().mainRoot().get(), "root"); }
    std::vector<std::string>& trace() { return m_trace; }

    void tick(int n = 1) { m_session.tick(n); }
    // Taps `object` where the harness finds a point that reaches it; returns what hit testing
    // gave the tap to, null when no point reaches it (and nothing is tapped).
    reel::DisplayObject* tapOn(const reel::DisplayObject& object) {
        std::optional<reel::StagePoint> p = reel::tapPoint(player(), object);
        return p ? player().tapAt(p->x, p->y) : nullptr;
    }
    // Class names of the sounds now sounding, sorted.
    std::vector<std::string> sounding() { return m_session.soundingNames(); }
    void playLibrarySound(const std::string& className) {
        if (reel::SoundPtr s = player().makeSound(root(), className)) {
            s->play();
        }
    }

  private:
    // Declared before the session, whose trace writes into it.
    std::vector<std::string> m_trace;
    reel::HeadlessSession m_session;
};

inline std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        out += (out.empty() ? "" : ",") + p;
    }
    return out;
}

// intensivafd1: the main clip (369 frames) with knap1..knap4 at (100, 100 * N) from frame 300,
// and on frame 369 the four room clips (30 frames; stopped on frame 1, a sound "<clip>_film"
// from frame 5, back to frame 1 at the end) and the play arrow, placed over knap3.
inline reel::LoadedMoviePtr intensiveCareMovie() {
    MovieBuilder b("intensivafd1");
    for (const char* s : {"opholdsstue_lyd", "personale_lyd", "sengestue_lyd", "skabet_lyd",
                          "ophold_film", "personale_film", "stue_film", "spil_film"}) {
        b.sound(s, 10);
    }
    int pic = b.picture("flade", {0, 0, 60, 60});
    int knap = b.button("knap", {0, 0, 50, 50});
    int arrow = b.clip("pil", 1);
    b.place(arrow, pic, "", 1, 1);
    int page = b.clip("page", 369, "film_besog_intensiv_1");
    const char* rooms[] = {"ophold", "personale", "stue", "spil"};
    for (int n = 1; n <= 4; ++n) {
        b.place(page, knap, "knap" + std::to_string(n), 300, 369, 100, 100 * n);
        const std::string room = rooms[n - 1];
        int clip = b.clip(room + "_mc", 30);
        b.action(clip, 1, reel::FrameActionKind::Stop);
        b.action(clip, 30, reel::FrameActionKind::GotoAndStop, 1);
        b.frameSound(clip, 5, room + "_film");
        b.place(page, clip, room, 369, 369, 500, 100 * n);
    }
    b.place(page, arrow, "play_pil", 369, 369, 95, 295);
    int root = b.clip("root", 1);
    b.place(root, page, "", 1, 1);
    return b.build(root);
}

inline uint32_t swatchColour(int n) {
    return static_cast<uint32_t>((n * 10) << 16 | (255 - n * 10) << 8 | n * 5);
}

// renografi_farve: the page (1 frame) with the 38 objects on a grid (gulv holding a part
// "flise" of its own), btn1..btn23 each carrying swatchColour(N) and btn24 flat black, the
// brush tip, the restart button and a wiper of 100 frames.
inline reel::LoadedMoviePtr colouringMovie() {
    MovieBuilder b("renografi_farve");
    const auto& objects = farve1_1::objectNames();
    int pic = b.picture("form", {0, 0, 20, 20});
    int thing = b.clip("ting", 1);
    b.place(thing, pic, "", 1, 1);
    int tile = b.clip("flise_mc", 1);
    b.place(tile, pic, "", 1, 1);
    int floor = b.clip("gulv_mc", 1);
    b.place(floor, tile, "flise", 1, 1);
    int wiper = b.clip("visker_mc", 100, "visker_41");
    int page = b.clip("page", 1, "farve1_1");
    for (size_t i = 0; i < objects.size(); ++i) {
        const std::string name = objects[i];
        b.place(page, name == "gulv" ? floor : thing, name, 1, 1, 30.0 * (i % 10),
                30.0 * static_cast<double>(i / 10));
    }
    for (int n = 1; n <= 24; ++n) {
        auto& p = b.place(page, thing, "btn" + std::to_string(n), 1, 1, 30.0 * (n - 1), 200);
        p.color = reel::ColorTransform::flat(n < 24 ? swatchColour(n) : 0x000000);
    }
    b.place(page, thing, "penselSpids", 1, 1, 800, 300);
    b.place(page, thing, "restart", 1, 1, 900, 300);
    b.place(page, wiper, "visker", 1, 1, 0, 400);
    int root = b.clip("root", 1);
    b.place(root, page, "", 1, 1);
    return b.build(root);
}

// renografi_sp: "film" with sp1..sp4 (each its end frame + 10 frames long, a glow on every
// frame, a sound "spN_lyd" from frame 6) and their buttons; a printknap_12 clip of 40 frames
// on the root; a library sound "baggrund" for sounds from outside the page.
inline reel::LoadedMoviePtr questionClipsMovie() {
    MovieBuilder b("renografi_sp");
    b.sound("baggrund", 10);
    int pic = b.picture("form", {0, 0, 20, 20});
    int glow = b.clip("glow_mc", 1);
    b.place(glow, pic, "", 1, 1);
    int knap = b.button("knap", {0, 0, 40, 40});
    int film = b.clip("film_mc", 1, "film_lunge_sp_1");
    for (int n = 1; n <= 4; ++n) {
        const QuestionClipClass& q = kQuestionClipClasses[n - 1];
        const std::string name = "sp" + std::to_string(n);
        b.sound(name + "_lyd", 10);
        int clip = b.clip(name + "_mc", q.endFrame + 10, q.className);
        b.place(clip, glow, "glow", 1, q.endFrame + 10);
        b.frameSound(clip, 6, name + "_lyd");
        b.place(film, clip, name, 1, 1, 100.0 * n, 300);
        b.place(film, knap, name + "_knap", 1, 1, 100.0 * n, 100);
    }
    int print = b.clip("print_mc", 40, "printknap_12");
    int root = b.clip("root", 1);
    b.place(root, film, "film", 1, 1);
    b.place(root, print, "print", 1, 1, 0, 600);
    return b.build(root);
}

}  // namespace kidney::activity_test
