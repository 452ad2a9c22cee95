// The content check of the three activity scenes, on the test movies and on broken copies.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "activities/activity_check.h"
#include "tests/app/activities_support.h"

namespace kidney::activity_test {
namespace {

// Returns a reference into the movie itself, so a case can edit the symbol in place. at() throws
// for an index outside the table instead of touching other memory.
reel::Symbol& symbol(reel::Movie& m, const std::string& id) {
    return m.symbols.at(static_cast<size_t>(m.findSymbol(id)));
}
// Searches only the placements directly inside symbol `in` and returns the first of that name; a
// later placement with the same name stays as it was.
reel::Placement& placement(reel::Movie& m, const std::string& in, const std::string& name) {
    for (auto& p : symbol(m, in).placements) {
        if (p.name == name) {
            return p;
        }
    }
    // Throwing stops a case whose placement name is mistyped, which would otherwise have nothing
    // to break.
    throw std::runtime_error("no placement " + name);
}

// The list starts empty on each call, so it holds the faults of this one check, in the order in
// which they were added.
std::vector<std::string> faultsOf(const std::string& scene, const reel::Movie& movie) {
    std::vector<std::string> faults;
    checkActivityScene(scene, movie, faults);
    return faults;
}

// The last expectation passes a movie under a scene name that is not one of the three activities:
// the name decides whether anything is checked.
TEST(ActivityCheck, TheTestMoviesPassAndOtherScenesAreNotLookedAt) {
    EXPECT_EQ(faultsOf("intensivafd1", *intensiveCareMovie()->def), std::vector<std::string>{});
    EXPECT_EQ(faultsOf("renografi_farve", *colouringMovie()->def), std::vector<std::string>{});
    EXPECT_EQ(faultsOf("renografi_sp", *questionClipsMovie()->def), std::vector<std::string>{});
    EXPECT_TRUE(faultsOf("hdialyse3", *questionClipsMovie()->def).empty());
}

// Each case compares the whole list, so a missing line, an extra line or another order fails.
// Cases with several edits show that the check carries on after a fault, while a page of the wrong
// class gives one line alone.
TEST(ActivityCheck, OneLinePerFaultNamingTheMovieAndTheItem) {
    struct Case {
        const char* scene;
        std::function<void(reel::Movie&)> breakIt;
        std::vector<std::string> faults;
    };
    // The expected lines follow the order of the check, not of the edits: in the renografi_sp case
    // with four edits, sp1_knap is renamed last but reported first.
    const Case cases[] = {
        {"intensivafd1",
         [](reel::Movie& m) { symbol(m, "page").className = "film_other"; },
         {"intensivafd1: film_besog_intensiv_1: no clip of class film_besog_intensiv_1 on the "
          "root timeline"}},
        {"intensivafd1",
         [](reel::Movie& m) { symbol(m, "page").frameCount = 368; },
         {"intensivafd1: film_besog_intensiv_1: has 368 frames; it needs at least 369"}},
        {"intensivafd1",
         [](reel::Movie& m) {
             // One frame short of 369: the button still exists in the movie, but not on the frame
             // where it is needed.
             placement(m, "page", "knap3").lastFrame = 368;
             placement(m, "page", "play_pil").name = "pil";
             symbol(m, "spil_mc").frameCount = 4;
             m.soundLibrary.erase("skabet_lyd");
         },
         {"intensivafd1: knap3: not placed on frame 369 of film_besog_intensiv_1",
          "intensivafd1: spil: has 4 frames; it needs at least 5",
          "intensivafd1: play_pil: not placed on frame 369 of film_besog_intensiv_1",
          "intensivafd1: skabet_lyd: no such sound class in the sound library"}},
        {"intensivafd1",
         [](reel::Movie& m) { placement(m, "page", "knap1").takesTaps = false; },
         {"intensivafd1: knap1: is placed not to take taps"}},
        {"renografi_farve",
         [](reel::Movie& m) {
             // Renaming an instance counts as removing it, because the check finds it by name.
             placement(m, "page", "roer_klips").name = "roerklips";
             placement(m, "page", "btn7").color.reset();
             placement(m, "page", "penselSpids").name = "pensel";
         },
         {"renografi_farve: roer_klips: not placed on frame 1 of farve1_1",
          "renografi_farve: btn7: has no colour transform of its own, so it gives black",
          "renografi_farve: penselSpids: not placed on frame 1 of farve1_1"}},
        {"renografi_farve",
         [](reel::Movie& m) { placement(m, "page", "gulv").symbol = m.findSymbol("form"); },
         {"renografi_farve: gulv: is a picture, which takes no taps; it must be a clip or a "
          "button"}},
        {"renografi_farve",
         [](reel::Movie& m) {
             // Two faults on one clip give two lines, the class before the frame count.
             symbol(m, "visker_mc").frameCount = 80;
             symbol(m, "visker_mc").className = "visker";
         },
         {"renografi_farve: visker: is of class 'visker'; it must be of class visker_41",
          "renografi_farve: visker: has 80 frames; it needs at least 81"}},
        {"renografi_farve",
         [](reel::Movie& m) { placement(m, "page", "restart").visible = false; },
         {"renografi_farve: restart: is placed hidden, so it takes no taps"}},
        {"renografi_sp",
         [](reel::Movie& m) { placement(m, "root", "film").name = "filmen"; },
         {"renografi_sp: film: no clip of class film_lunge_sp_1 under this name on the root "
          "timeline"}},
        {"renografi_sp",
         [](reel::Movie& m) {
             symbol(m, "sp3_mc").frameCount = 96;
             symbol(m, "sp2_mc").className = "sp_knap3_mc_5";
             // The glow now appears one frame late, so it is missing from frame 1 of its clip. A
             // nested item is reported with its path, as sp4.glow.
             placement(m, "sp4_mc", "glow").firstFrame = 2;
             placement(m, "film_mc", "sp1_knap").name = "sp1knap";
         },
         {"renografi_sp: sp1_knap: not placed on frame 1 of film_lunge_sp_1",
          "renografi_sp: sp2: is of class 'sp_knap3_mc_5'; it must be of class sp_knap2_mc_7",
          "renografi_sp: sp3: has 96 frames; it needs at least 97",
          "renografi_sp: sp4.glow: not placed on frame 1 of sp4"}},
        {"renografi_sp",
         [](reel::Movie& m) { symbol(m, "print_mc").frameCount = 34; },
         {"renografi_sp: printknap_12: has 34 frames; it needs at least 35"}},
        {"renografi_sp",
         [](reel::Movie& m) { symbol(m, "print_mc").className.clear(); },
         {"renografi_sp: printknap_12: no clip of this class in the movie"}},
    };
    for (const Case& c : cases) {
        // front() needs a non-empty list, so each case must expect at least one fault.
        SCOPED_TRACE(c.faults.front());
        std::string scene = c.scene;
        // The movie is copied by value, so the edits of one case do not reach the next. A scene
        // name other than the first two gets the question clips movie.
        reel::Movie movie = scene == "intensivafd1"      ? *intensiveCareMovie()->def
                            : scene == "renografi_farve" ? *colouringMovie()->def
                                                         : *questionClipsMovie()->def;
        c.breakIt(movie);
        EXPECT_EQ(faultsOf(scene, movie), c.faults);
    }
}

}  // namespace
}  // namespace kidney::activity_test
