// The intensive-care room chooser: selection, room sounds and room clips.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/activities_support.h"

namespace kidney::activity_test {
namespace {

// The order sets each clip's place in the rooms= part of describe(): knap2 plays the second entry
// and knap4 the fourth.
const char* const kRooms[] = {"ophold", "personale", "stue", "spil"};

// The constructor starts the movie, so each Chooser has a player of its own with the page still on
// frame 1. A test must tick 368 times itself to reach frame 369, where the chooser is set up.
struct Chooser {
    Chooser() { EXPECT_EQ(app.start(intensiveCareMovie()), ""); }

    // The page is looked up again on each call as the root's first child, so no reference has to
    // be kept across ticks.
    reel::Clip& page() { return need(app.root().children().front()->asClip(), "page"); }
    reel::DisplayObject& button(int n) {
        return need(page().childByName("knap" + std::to_string(n)), "knap");
    }

    // Steps: "N" taps knapN, "+N" runs N ticks.
    void run(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step[0] == '+') {
                app.tick(std::stoi(step.substr(1)));
            } else {
                app.tapOn(button(std::stoi(step)));
            }
        }
    }

    // Tints of knap1..4 (S selected, - as drawn), the play arrow, what sounds, and each room
    // clip's frame with p (playing) or s (stopped).
    std::string describe() {
        std::ostringstream out;
        out << "tints=";
        for (int n = 1; n <= 4; ++n) {
            const auto& ct = button(n).colorTransform();
            // The half tint of white must match exactly. Any other transform prints as '?', so a
            // wrong tint shows up in the compared string instead of passing for one of the two
            // known looks.
            out << (ct == reel::ColorTransform::tint(0xFFFFFF, 0.5) ? 'S'
                    : ct.isIdentity()                               ? '-'
                                                                    : '?');
        }
        const reel::DisplayObject& arrow = need(page().childByName("play_pil"), "play_pil");
        out << " arrow=";
        // The position is printed only while the arrow shows, so the expectations do not depend on
        // where a hidden arrow lies.
        if (arrow.visible()) {
            out << arrow.x() << "," << arrow.y();
        } else {
            out << "hidden";
        }
        out << " sounds=" << join(app.sounding()) << " rooms=";
        // For example, "1s,5p,1s,1s" means that personale plays at frame 5 and the other three
        // rest on frame 1.
        for (const char* room : kRooms) {
            const reel::Clip& clip = need(page().child<reel::Clip>(room), room);
            out << (room == kRooms[0] ? "" : ",") << clip.currentFrame()
                << (clip.isPlaying() ? 'p' : 's');
        }
        return out.str();
    }

    ActivityPlayer app;
};

TEST(IntensiveCare, ButtonsDoNothingBeforeTheChooserAndTheSetUpChangesNoLook) {
    Chooser s;
    ActivityPlayer& app = s.app;
    app.tick(300);  // frame 301: the buttons show, the chooser is not set up yet
    ASSERT_EQ(s.page().currentFrame(), 301);
    app.tapOn(s.button(2));
    EXPECT_TRUE(app.trace().empty());
    EXPECT_TRUE(app.sounding().empty());
    EXPECT_TRUE(s.button(2).colorTransform().isIdentity());

    // From frame 301, 68 more ticks reach 369. The five ticks after that show that the page stays
    // there.
    app.tick(68);
    ASSERT_EQ(s.page().currentFrame(), 369);
    EXPECT_FALSE(s.page().isPlaying());
    EXPECT_EQ(s.describe(), "tints=---- arrow=95,295 sounds= rooms=1s,1s,1s,1s");
    app.tick(5);
    EXPECT_EQ(s.page().currentFrame(), 369);
    s.run({"2"});  // the early tap selected nothing: this one selects
    EXPECT_EQ(s.describe(), "tints=-S-- arrow=170,200 sounds=personale_lyd rooms=1s,1s,1s,1s");
}

// Each case runs on a new page brought to the chooser, and one string compares tints, arrow,
// sounds and clips together, so an unwanted side effect fails as well.
TEST(IntensiveCare, Transitions) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* after;
    };
    // The frames follow from the ticks: a watched clip starts at 5, so "+3" leaves it at 8. After
    // "+30" it is back at rest on frame 1 and its film sound is gone, so knap1 gets its room sound
    // again.
    const Case cases[] = {
        {"chooser, knap2: selected, its sound",
         {"2"},
         "tints=-S-- arrow=170,200 sounds=personale_lyd rooms=1s,1s,1s,1s"},
        {"the play arrow over knap3 lets the tap through",
         {"3"},
         "tints=--S- arrow=170,300 sounds=sengestue_lyd rooms=1s,1s,1s,1s"},
        {"selected 2, knap2: watched, its clip from frame 5",
         {"2", "2"},
         "tints=---- arrow=hidden sounds=personale_film rooms=1s,5p,1s,1s"},
        {"two quick first taps: both room sounds at once",
         {"2", "3"},
         "tints=--S- arrow=170,300 sounds=personale_lyd,sengestue_lyd rooms=1s,1s,1s,1s"},
        {"watched 2, knap2 again: the clip starts again from frame 5",
         {"2", "2", "+4", "2"},
         "tints=---- arrow=hidden sounds=personale_film rooms=1s,5p,1s,1s"},
        {"watched 2, knap4 while the clip runs: selected, no sound, the clip goes on",
         {"2", "2", "+3", "4"},
         "tints=---S arrow=170,400 sounds=personale_film rooms=1s,8p,1s,1s"},
        {"then knap4 again: the running clip back to frame 1, the other one plays",
         {"2", "2", "+3", "4", "4"},
         "tints=---- arrow=hidden sounds=spil_film rooms=1s,1s,1s,5p"},
        {"a room clip that has ended holds back no room sound",
         {"2", "2", "+30", "1"},
         "tints=S--- arrow=170,100 sounds=opholdsstue_lyd rooms=1s,1s,1s,1s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chooser s;
        s.app.tick(368);
        s.run(c.steps);
        EXPECT_EQ(s.describe(), c.after);
        // One trace line per tap: the button's instance name.
        std::vector<std::string> taps;
        // Steps "2", "2", "+3", "4" expect knap2, knap2, knap4. Ticks add no line, so a tap that
        // is lost or handled twice fails here.
        for (const std::string& step : c.steps) {
            if (step[0] != '+') {
                taps.push_back("knap" + step);
            }
        }
        EXPECT_EQ(s.app.trace(), taps);
    }
}

}  // namespace
}  // namespace kidney::activity_test
