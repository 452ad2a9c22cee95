// The content check on a copy of the built package with a few faults made on purpose: a bubble
// under a cover, a bubble cut by the stage edge (and one only sliding in), a question page
// stripped of its sounds, a colouring page given one, a swatch shrunk and one grown. Each gives its
// line or loses it, whatever else today's content may get wrong. Skipped while the package has not
// been built.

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
