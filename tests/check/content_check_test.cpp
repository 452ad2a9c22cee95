// The content check on a copy of the built package with a few faults made on purpose: a bubble
// under a cover, a bubble cut by the stage edge (and one only sliding in), a question page
// stripped of its sounds, a colouring page given one, a swatch shrunk and one grown; lines that
// name what is not there, is hidden or holds still; a figure on a table, one in the air, one that
// vanishes at the set-up frame, a tube that ends in the air, a text over a face, a spot's bubble
// over its own item. Each gives its line or loses it, whatever else today's content may get
// wrong. Skipped while the package has not been built.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/movie/movie_reader.h"
#include "tools/kidney_check/content_check.h"
#include "tools/kidney_check/stage_notes.h"

namespace kidney::check {
namespace {

using Lines = std::vector<std::string>;

std::filesystem::path packageDir() {
    if (const char* dir = std::getenv("KIDNEY_PACKAGE_DIR")) {
        return dir;
    }
    return KIDNEY_PACKAGE_DIR;
}

// The lines that start with `prefix`.
Lines startingWith(const Lines& lines, const std::string& prefix) {
    Lines out;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(out),
                 [&](const std::string& l) { return l.starts_with(prefix); });
    return out;
}

reel::Movie readMovie(const std::filesystem::path& file) {
    reel::ReadResult read = reel::readMovieFile(file);
    if (!read.ok()) {
        ADD_FAILURE() << file << ": " << read.errors.front();
        return {};
    }
    return *read.movie;
}

void writeMovie(const reel::Movie& movie, const std::filesystem::path& file) {
    ASSERT_EQ(reel::writeMovieFile(movie, file), "");
}

int addPicture(reel::Movie& m, const std::string& id, const std::string& svg, reel::Rect bounds) {
    const std::string asset = "pictures/" + id + ".svg";
    m.assets[asset] = std::make_shared<const std::string>(svg);
    reel::Symbol s;
    s.id = id;
    s.kind = reel::SymbolKind::Picture;
    s.asset = asset;
    s.bounds = bounds;
    m.symbols.push_back(s);
    return static_cast<int>(m.symbols.size()) - 1;
}

// Places `symbol` on every frame of the root timeline, above all else.
void placeOnRoot(reel::Movie& m, int symbol, const std::string& name, double x, double y) {
    reel::Symbol& root = m.symbols.at(static_cast<size_t>(m.rootSymbol));
    reel::Placement p;
    p.symbol = symbol;
    p.name = name;
    p.firstFrame = 1;
    p.lastFrame = root.frameCount;
    p.keys = {reel::Keyframe{.frame = 1, .x = x, .y = y}};
    root.placements.push_back(p);
}

reel::Placement& placementNamed(reel::Movie& m, const std::string& name) {
    for (reel::Symbol& s : m.symbols) {
        for (reel::Placement& p : s.placements) {
            if (p.name == name) {
                return p;
            }
        }
    }
    throw std::out_of_range("no placement " + name);
}

void scale(reel::Placement& p, double by) {
    for (reel::Keyframe& k : p.keys) {
        k.scaleX *= by;
        k.scaleY *= by;
    }
}

constexpr char kBubble[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80" viewBox="0 0 200 80">)"
    R"(<rect x="2" y="2" width="196" height="76" rx="20" fill="#fff" stroke="#333" stroke-width="4"/>)"
    R"(<text x="100" y="52" font-size="28" text-anchor="middle" font-family="DejaVu Sans">Hej</text></svg>)";
// A line's words that tell the check who says them and what they are about.
std::string lineSvg(const std::string& says, const std::string& about, const std::string& moving) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80" viewBox="0 0 200 80" )"
           R"(data-says=")" +
           says + R"(" data-about=")" + about + R"(" data-moving=")" + moving +
           R"(">)"
           R"(<rect x="2" y="2" width="196" height="76" rx="20" fill="#fff" stroke="#333" stroke-width="4"/>)"
           R"(<text x="100" y="52" font-size="28" text-anchor="middle" font-family="DejaVu Sans">Se</text></svg>)";
}
// A small figure `is`: a face above feet 50 below its origin.
std::string figureSvg(const std::string& is) {
    return R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="100" viewBox="0 0 60 100" )"
           R"(data-is=")" +
           is +
           R"(" data-marks="face:-20,-50,40,40 feet:0,50">)"
           R"(<circle cx="30" cy="20" r="20" fill="#fc0"/><rect x="10" y="40" width="40" height="60" fill="#39f"/></svg>)";
}
// A table whose top is 10 above its origin.
constexpr char kTable[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="60" viewBox="0 0 200 60" )"
    R"(data-is="testbord" data-marks="top:-100,-10,200,2 feet:0,30">)"
    R"(<rect x="0" y="20" width="200" height="12" fill="#a62"/><rect x="10" y="30" width="12" height="30" fill="#a62"/></svg>)";
// A tube whose ends are its own corners.
constexpr char kTube[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="20" viewBox="0 0 100 20" )"
    R"(data-is="testslange" data-marks="end1:-50,0 end2:50,0">)"
    R"(<rect x="0" y="5" width="100" height="10" fill="#fcc"/></svg>)";
constexpr char kCover[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<rect width="100" height="100" fill="#c33"/></svg>)";

class DamagedPackage : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::is_regular_file(packageDir() / "shell.reel")) {
            GTEST_SKIP() << "no package built at " << packageDir();
        }
        copy = std::filesystem::temp_directory_path() /
               ("kidney_content_check_" + std::to_string(::getpid()));
        std::filesystem::remove_all(copy);
        std::filesystem::copy(packageDir(), copy, std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(copy, ec);
    }
    std::filesystem::path scene(const std::string& name) const {
        return copy / "scenes" / (name + ".reel");
    }
    std::filesystem::path copy;
};

TEST_F(DamagedPackage, EachDamageGivesItsLineAndEachRepairLosesIt) {
    // hdialyse3: a bubble under a cover, one with the cover beside it, one cut by the edge.
    reel::Movie scene3 = readMovie(scene("hdialyse3"));
    const int bubble = addPicture(scene3, "pic_test_bubble", kBubble, {-100, -40, 200, 80});
    const int cover = addPicture(scene3, "pic_test_cover", kCover, {-50, -50, 100, 100});
    placeOnRoot(scene3, bubble, "covered", 400, 300);
    placeOnRoot(scene3, cover, "cover", 420, 300);
    placeOnRoot(scene3, bubble, "clear", 400, 480);
    placeOnRoot(scene3, cover, "beside", 560, 480);
    placeOnRoot(scene3, bubble, "cut", 980, 480);
    // One sliding in from off the stage over the film's first 100 frames, then resting on it.
    const int film = placementNamed(scene3, "film").symbol;
    reel::Placement slide;
    slide.symbol = bubble;
    slide.name = "slide";
    slide.lastFrame = scene3.symbols.at(static_cast<size_t>(film)).frameCount;
    slide.keys = {reel::Keyframe{.frame = 1, .x = -300, .y = 200, .tween = true},
                  reel::Keyframe{.frame = 100, .x = 300, .y = 200}};
    scene3.symbols.at(static_cast<size_t>(film)).placements.push_back(slide);
    writeMovie(scene3, scene("hdialyse3"));

    // The question page without its sounds; the colouring page given one on arrival.
    reel::Movie questions = readMovie(scene("renografi_sp"));
    reel::Movie colouring = readMovie(scene("renografi_farve"));
    ASSERT_FALSE(questions.soundLibrary.empty());
    const auto [soundClass, soundAsset] = *questions.soundLibrary.begin();
    colouring.soundLibrary[soundClass] = soundAsset;
    colouring.assets[soundAsset] = questions.assets.at(soundAsset);
    colouring.symbols.at(static_cast<size_t>(colouring.rootSymbol))
        .sounds.push_back({.frame = 1, .soundClass = soundClass});
    for (reel::Symbol& s : questions.symbols) {
        s.sounds.clear();
    }
    writeMovie(questions, scene("renografi_sp"));

    // One swatch shrunk to half, one grown to twice its size.
    scale(placementNamed(colouring, "btn1"), 0.5);
    scale(placementNamed(colouring, "btn2"), 2);
    writeMovie(colouring, scene("renografi_farve"));

    const Lines faults = checkContent(copy);
    const auto has = [&](const std::string& prefix) {
        return !startingWith(faults, prefix).empty();
    };
    EXPECT_TRUE(
        has("hdialyse3: covered.pic_test_bubble: text covered by cover.pic_test_cover on "
            "frame "));
    EXPECT_FALSE(has("hdialyse3: clear.pic_test_bubble: text covered"));
    EXPECT_TRUE(has("hdialyse3: cut.pic_test_bubble: text cut by the stage edge on frame "));
    EXPECT_FALSE(has("hdialyse3: clear.pic_test_bubble: text cut"));
    EXPECT_FALSE(has("hdialyse3: film.slide.pic_test_bubble: text cut"));

    EXPECT_TRUE(has("renografi_sp: silent for the first 2.0 s from frame "));
    EXPECT_FALSE(has("renografi_farve: silent"));

    const Lines small = startingWith(faults, "renografi_farve: btn1: tap target ");
    ASSERT_EQ(small.size(), 1u) << ::testing::PrintToString(faults);
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(small.front().c_str(), "renografi_farve: btn1: tap target %d x %d",
                          &width, &height),
              2);
    EXPECT_LE(width, 44);  // half of a swatch of at least 88
    EXPECT_LE(height, 44);
    EXPECT_NE(small.front().find("under 88 x 88, on frame "), std::string::npos);
    EXPECT_FALSE(has("renografi_farve: btn2: tap target"));
}

reel::Symbol& symbolNamed(reel::Movie& m, const std::string& id) {
    for (reel::Symbol& s : m.symbols) {
        if (s.id == id) {
            return s;
        }
    }
    throw std::out_of_range("no symbol " + id);
}

// Places `symbol` on the main clip `film` on frames first..last at (x, y).
void placeOnFilm(reel::Movie& m, int symbol, const std::string& name, int first, int last, double x,
                 double y) {
    reel::Symbol& film = m.symbols.at(static_cast<size_t>(placementNamed(m, "film").symbol));
    reel::Placement p;
    p.symbol = symbol;
    p.name = name;
    p.firstFrame = first;
    p.lastFrame = last;
    p.keys = {reel::Keyframe{.frame = first, .x = x, .y = y}};
    film.placements.push_back(p);
}

TEST_F(DamagedPackage, LinesShowWhatTheyNameAndTheStagingHolds) {
    // hjemme2 (600 frames to its set-up frame; a garden whose floor line is at 480): lines that
    // name nothing there, what a cover hides, and what holds still where they say it moves.
    reel::Movie garden = readMovie(scene("hjemme2"));
    const int ghost =
        addPicture(garden, "pic_test_ghost", lineSvg("", "spoegelse", ""), {-100, -40, 200, 80});
    const int still = addPicture(garden, "pic_test_still", lineSvg("", "testbord", "testbord"),
                                 {-100, -40, 200, 80});
    const int hidden =
        addPicture(garden, "pic_test_hidden", lineSvg("", "gemt", ""), {-100, -40, 200, 80});
    const int figure =
        addPicture(garden, "pic_test_figure", figureSvg("testfigur"), {-30, -50, 60, 100});
    const int hiding =
        addPicture(garden, "pic_test_hiding", figureSvg("gemt"), {-30, -50, 60, 100});
    const int table = addPicture(garden, "pic_test_table", kTable, {-100, -30, 200, 60});
    const int tube = addPicture(garden, "pic_test_tube", kTube, {-50, -10, 100, 20});
    const int cover = addPicture(garden, "pic_test_cover", kCover, {-50, -50, 100, 100});
    placeOnFilm(garden, ghost, "ghost", 1, 599, 200, 150);
    placeOnFilm(garden, table, "table", 1, 600, 700, 560);
    placeOnFilm(garden, still, "still", 1, 599, 700, 150);
    // A figure standing on the table's top (550), one with its feet 150 above the floor line,
    // and one hidden under a cover while a line names it.
    placeOnFilm(garden, figure, "onTable", 1, 600, 700, 500);
    placeOnFilm(garden, figure, "floating", 1, 600, 400, 280);
    placeOnFilm(garden, hiding, "covered", 1, 600, 880, 600);
    placeOnFilm(garden, hidden, "hidden", 1, 599, 880, 420);
    placeOnFilm(garden, cover, "cover", 1, 600, 880, 600);
    placeOnFilm(garden, tube, "tube", 1, 600, 500, 200);
    writeMovie(garden, scene("hjemme2"));

    // ny_nyre1: a figure there until its set-up frame (831) only, and a text over its face.
    reel::Movie call = readMovie(scene("ny_nyre1"));
    const int gone =
        addPicture(call, "pic_test_figure", figureSvg("testfigur"), {-30, -50, 60, 100});
    const int words = addPicture(call, "pic_test_bubble", kBubble, {-100, -40, 200, 80});
    placeOnFilm(call, gone, "gone", 1, 830, 900, 600);
    placeOnFilm(call, words, "overFace", 1, 830, 900, 570);
    writeMovie(call, scene("ny_nyre1"));

    // hdialyse3: the machine's bubble moved onto the machine.
    reel::Movie unit = readMovie(scene("hdialyse3"));
    for (reel::Placement& p : symbolNamed(unit, "hotspot_h_dialyse").placements) {
        if (unit.symbols.at(static_cast<size_t>(p.symbol)).id.starts_with("pic_bubble")) {
            for (reel::Keyframe& k : p.keys) {
                k.x = 0;
                k.y = 0;
            }
        }
    }
    writeMovie(unit, scene("hdialyse3"));

    const Lines faults = checkContent(copy);
    const auto has = [&](const std::string& prefix) {
        return !startingWith(faults, prefix).empty();
    };
    EXPECT_TRUE(
        has("hjemme2: film.ghost.pic_test_ghost: its line names spoegelse, which is not "
            "on the stage, on frame "))
        << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("hjemme2: film.hidden.pic_test_hidden: its line names gemt, of which only "));
    EXPECT_TRUE(
        has("hjemme2: film.still.pic_test_still: its line has testbord moving, but it "
            "holds still"));
    EXPECT_FALSE(has("hjemme2: film.still.pic_test_still: its line names"));
    EXPECT_TRUE(
        has("hjemme2: testfigur (film.onTable.pic_test_figure): stands on the top of "
            "testbord"));
    EXPECT_TRUE(
        has("hjemme2: testfigur (film.floating.pic_test_figure): floats: its feet are "
            "150 units above the floor line"));
    EXPECT_FALSE(has("hjemme2: gemt (film.covered.pic_test_hiding)"));
    EXPECT_FALSE(has("hjemme2: testbord (film.table.pic_test_table)"));
    EXPECT_TRUE(has("hjemme2: testslange (film.tube.pic_test_tube): a tube's end meets nothing"));
    EXPECT_TRUE(has("ny_nyre1: testfigur: vanishes at the set-up frame"));
    EXPECT_TRUE(has("ny_nyre1: film.overFace.pic_test_bubble: text covers the face of testfigur"));
    const Lines bubble = startingWith(faults, "hdialyse3: film.h_dialyse.pic_bubble_");
    EXPECT_TRUE(std::any_of(bubble.begin(), bubble.end(), [](const std::string& l) {
        return l.find(": the bubble covers its own item dialysemaskine on frame ") !=
               std::string::npos;
    })) << ::testing::PrintToString(bubble);
}

TEST(StageNotes, ReadFromTheSvgRoot) {
    const StageNotes n = parseStageNotes(
        R"(<?xml version="1.0"?><svg xmlns="x" data-is="kiro" data-says="kiro" )"
        R"(data-about="maskine,blod" data-moving="blod" data-marks="face:-1.5,-2,3,4 )"
        R"(feet:0,125 bad:1 worse:x,2 port_ud:3,-4"><rect data-is="not-this"/></svg>)");
    EXPECT_EQ(n.is, "kiro");
    EXPECT_EQ(n.says, "kiro");
    EXPECT_EQ(n.about, (std::vector<std::string>{"maskine", "blod"}));
    EXPECT_EQ(n.moving, std::vector<std::string>{"blod"});
    ASSERT_NE(n.mark("face"), nullptr);
    EXPECT_EQ(*n.mark("face"), (std::vector<double>{-1.5, -2, 3, 4}));
    EXPECT_EQ(*n.mark("port_ud"), (std::vector<double>{3, -4}));
    EXPECT_EQ(n.mark("bad"), nullptr);  // one number is no point
    EXPECT_EQ(n.mark("worse"), nullptr);
    EXPECT_TRUE(parseStageNotes("<svg><rect/></svg>").marks.empty());
    EXPECT_FALSE(parseStageNotes("no svg here").isLine());
}

TEST(Silences, RunsOfQuietTicks) {
    const double q = kSilenceDbfs - 1, s = kSilenceDbfs + 10;
    struct Row {
        std::vector<double> levels;
        std::vector<std::pair<size_t, size_t>> runs;
    };
    const Row rows[] = {
        {{}, {}},
        {{s, s}, {}},
        {{q, q, s, q, s, s, q, q, q}, {{0, 1}, {3, 3}, {6, 8}}},
        {{kSilenceDbfs}, {}},  // at the threshold: sound
    };
    for (const Row& row : rows) {
        std::vector<std::pair<size_t, size_t>> got;
        for (const Silence& r : silences(row.levels)) {
            got.emplace_back(r.first, r.last);
        }
        EXPECT_EQ(got, row.runs);
    }
}

}  // namespace
}  // namespace kidney::check
