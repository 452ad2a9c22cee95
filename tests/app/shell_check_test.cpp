// The content check: the small movies built in code pass it, each kind of fault gives its one
// line, and the built package passes it whole and fails with a scene removed or a class renamed.

#include <gtest/gtest.h>

#include <functional>

#include "runtime/movie/movie_reader.h"
#include "scenes/content_check.h"
#include "shell/app_check.h"
#include "shell/shell_check.h"
#include "tests/app/shell_support.h"

namespace kidney {
namespace {

using Lines = std::vector<std::string>;

// The reference points into the movie passed in, so writing through it spoils that movie directly.
// The lookup goes through `at`, so an index outside the table, a negative one included once cast,
// throws instead of touching stray memory.
reel::Symbol& symbol(reel::Movie& m, const std::string& id) {
    return m.symbols.at(static_cast<size_t>(m.findSymbol(id)));
}
// Searches the placements of symbol `in` by instance name and gives the first match; a later
// placement with the same name is not reached.
reel::Placement& placement(reel::Movie& m, const std::string& in, const std::string& name) {
    for (reel::Placement& p : symbol(m, in).placements) {
        if (p.name == name) {
            return p;
        }
    }
    // Throwing keeps a mistyped name from leaving the movie unspoilt.
    throw std::out_of_range("no placement " + name);
}

TEST(ShellCheck, EachFaultOfTheShellMovieIsOneLine) {
    const reel::Movie good = *test::smallShellMovie()->def;
    Lines faults;
    checkShellMovie(good, faults);
    // The untouched movie must give no lines at all; otherwise the exact comparisons below could
    // not tie a line to its spoiling.
    EXPECT_EQ(faults, Lines{});

    struct Row {
        std::function<void(reel::Movie&)> spoil;
        std::string line;
    };
    // A spoiling edits a symbol by its id, while the line names the placed object: symbol `luk` is
    // reported as `lukke`. The frame rows end a placement one frame early: `rightBtn` ending at 3
    // leaves frame 4 of its range 3 to 4 uncovered.
    const Row rows[] = {
        {[](reel::Movie& m) { m.soundLibrary.erase("Hej_igen"); },
         "shell: sound Hej_igen: not in the sound library"},
        {[](reel::Movie& m) { symbol(m, "luk").className = "luk_mc"; },
         "shell: lukke: class 'luk_mc', expected 'lukkeknap_mc'"},
        {[](reel::Movie& m) { placement(m, "root", "rightBtn").lastFrame = 3; },
         "shell: rightBtn: not placed as one object on frames 3 to 4"},
        {[](reel::Movie& m) { placement(m, "root", "target_taske").lastFrame = 3; },
         "shell: target_taske: not placed as one object on frame 4"},
        {[](reel::Movie& m) { symbol(m, "intro").frameCount = 150; },
         "shell: intro_lyd: 150 frames, fewer than 190"},
        {[](reel::Movie& m) { placement(m, "content", "contentBtn").lastFrame = 3; },
         "shell: content.contentBtn: not placed as one object on every frame of content (1 to "
         "4)"},
        {[](reel::Movie& m) { placement(m, "root", "btn3").takesTaps = false; },
         "shell: btn3: takes no taps"},
        {[](reel::Movie& m) { symbol(m, "root").className = "Main"; },
         "shell: root timeline: class 'Main', expected 'Shell'"},
    };
    // Each row spoils its own copy of `good`, so faults don't pile up. Comparing the whole list
    // also catches a fault that draws a second line.
    for (const Row& row : rows) {
        reel::Movie spoilt = good;
        row.spoil(spoilt);
        faults.clear();
        checkShellMovie(spoilt, faults);
        EXPECT_EQ(faults, Lines{row.line});
    }
}

// Every catalogue scene must first pass with its small movie; the rows then spoil single scenes,
// chosen by name.
TEST(SceneCheck, EachFaultOfASceneMovieIsOneLine) {
    for (const SceneInfo& scene : sceneCatalogue()) {
        Lines faults;
        checkSceneMovie(scene, test::smallSceneMovie(scene), faults);
        EXPECT_EQ(faults, Lines{}) << scene.name;
    }
    struct Row {
        const char* scene;
        std::function<void(reel::Movie&)> spoil;
        std::string line;
    };
    // Length rows fall just below a limit or well short of it: 870 frames against stop frame 881,
    // 400 against 455. Renaming `film` and ending it at frame 9 give the same kind of line, since
    // both leave frame 10 without an object of that name.
    const Row rows[] = {
        {"hdialyse1", [](reel::Movie& m) { symbol(m, "lyd_37").className = "lyd_3"; },
         "hdialyse1: lyd: class 'lyd_3', expected 'lyd_37'"},
        {"hdialyse2", [](reel::Movie& m) { symbol(m, "lyd_79").frameCount = 400; },
         "hdialyse2: lyd: 400 frames, fewer than its hand-over frame 455"},
        {"hdialyse1", [](reel::Movie& m) { symbol(m, "film_haemo1_1").frameCount = 870; },
         "hdialyse1: film: 870 frames, fewer than its stop frame 881"},
        {"p_dialyse1", [](reel::Movie& m) { placement(m, "root", "film").name = "film2"; },
         "p_dialyse1: film: not placed on frame 10 of the root timeline"},
        {"hdialyse2", [](reel::Movie& m) { placement(m, "root", "film").lastFrame = 9; },
         "hdialyse2: film: not placed on frame 10 of the root timeline"},
        {"nyrerne1", [](reel::Movie& m) { symbol(m, "root").className = "Root"; },
         "nyrerne1: root timeline: class 'Root', expected 'SceneRoot'"},
        {"renografi_sp", [](reel::Movie& m) { placement(m, "root", "rightBtn").firstFrame = 3; },
         "renografi_sp: rightBtn: not placed on frames 2 to 3 of the root timeline"},
        {"ny_nyre4", [](reel::Movie& m) { m.name = "ny_nyre5"; },
         "ny_nyre4: movie name: 'ny_nyre5', expected 'ny_nyre4'"},
        {"intensivafd1", [](reel::Movie& m) { symbol(m, "root").frameCount = 9; },
         "intensivafd1: root timeline: 9 frames, fewer than its stop frame 10"},
    };
    for (const Row& row : rows) {
        // The result is dereferenced at once, so a row's scene name has to be in the catalogue.
        const SceneInfo& scene = *findScene(row.scene);
        reel::Movie spoilt = test::smallSceneMovie(scene);
        row.spoil(spoilt);
        Lines faults;
        checkSceneMovie(scene, spoilt, faults);
        EXPECT_EQ(faults, Lines{row.line});
    }
}

TEST(AppCheck, TheBuiltPackagePassesAndASpoiltCopyFailsWithItsLines) {
    if (!test::haveRealPackage()) {
        GTEST_SKIP() << "no package built at " << test::realPackageDir();
    }
    EXPECT_EQ(checkAppPackage(test::realPackageDir()), Lines{});

    // The process id keeps test processes running at the same time out of each other's folder.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("kidney_check_test_" + std::to_string(::getpid()));
    // Leftovers must go first: a recursive copy without an overwrite option fails on files that
    // already exist.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(test::realPackageDir(), copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy / "scenes/nyrerne2.reel");
    reel::ReadResult read = reel::readMovieFile(copy / "scenes/hdialyse1.reel");
    ASSERT_TRUE(read.ok());
    reel::Movie renamed = *read.movie;
    for (reel::Symbol& s : renamed.symbols) {
        if (s.className == "lyd_37") {
            s.className = "lyd_38";
        }
    }
    // An empty string means the write succeeded. The file read above is replaced, so the check
    // meets the renamed class on disk.
    ASSERT_EQ(reel::writeMovieFile(renamed, copy / "scenes/hdialyse1.reel"), "");
    // The comparison depends on order, and it shows that a missing scene file does not keep the
    // other scenes from being checked.
    EXPECT_EQ(checkAppPackage(copy),
              (Lines{"nyrerne2: scenes/nyrerne2.reel: missing from the package",
                     "hdialyse1: lyd: class 'lyd_38', expected 'lyd_37'"}));
    // Besides cleaning up, this sets up the last case: a missing folder gives one line for the
    // folder, not one per absent file.
    std::filesystem::remove_all(copy);
    EXPECT_EQ(
        checkAppPackage(copy),
        Lines{copy.string() +
              ": no such folder (an app package is a folder holding shell.reel and scenes/)"});
}

}  // namespace
}  // namespace kidney
