#pragma once

// What the stage shows at one moment, as the content check reads it: the pictures drawn, in
// drawing order, with where they lie on the stage, and the objects a tap can reach that answer
// it. Read from the display list, not from the generator's intentions.

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display_object.h"
#include "runtime/movie/matrix.h"

namespace reel {
class Player;
}

namespace kidney::check {

struct StageNotes;

struct ShownPicture {
    const reel::Picture* picture = nullptr;
    std::shared_ptr<const reel::DisplayObject> keep;  // held while the survey is
    reel::Matrix toStage;                             // picture units to stage units
    double opacity = 1;    // through its parents, colour transforms included
    reel::Rect bounds;     // on the stage
    std::string name;      // instance path from its movie's root, then the picture's symbol
    bool text = false;     // its SVG has a <text> element
    bool inScene = false;  // drawn by the scene on view (else by the shell)
    const StageNotes* notes = nullptr;  // what it tells of itself (stage_notes.h); never null

    // A point of the picture's own coordinates on the stage.
    void toStagePoint(double x, double y, double& sx, double& sy) const {
        toStage.apply(x, y, sx, sy);
    }
};

struct TapTarget {
    const reel::DisplayObject* object = nullptr;
    reel::Rect bounds;  // on the stage
    std::string name;
    bool inScene = false;
};

struct StageSurvey {
    std::vector<ShownPicture> pictures;  // back to front
    std::vector<TapTarget> targets;      // each answers taps (a handler, or a button)
};

// `scene` is the root timeline of the scene on view, or null. Without `targets`, what a tap
// reaches is not looked for (the costly part).
StageSurvey surveyStage(reel::Player& player, const reel::DisplayObject* scene,
                        bool targets = true);

// A pixel is visible from this opacity on (its own alpha times the picture's opacity).
inline constexpr double kVisibleAlpha = 0.1;
// Art is solid from this opacity on: a glow's fading edge is not art a control hides.
inline constexpr double kSolidAlpha = 0.5;

// Whether `picture` draws a visible pixel at its own point (x, y).
bool visibleAt(const ShownPicture& picture, double x, double y, double minAlpha = kVisibleAlpha);

// Whether `picture` draws a visible pixel anywhere in `area` (stage units), sampled on a grid
// of `step` units.
bool drawsIn(const ShownPicture& picture, const reel::Rect& area, double step = 3);

// Whether some stage point of `area` shows a visible pixel of both `a` and `b`.
// With `solid`, only where both draw all over a square of `solid` units (two pictures that
// meet along a shared outline do not overlap).
bool bothDrawIn(const ShownPicture& a, const ShownPicture& b, const reel::Rect& area,
                double step = 3, double solid = 0, double minAlpha = kVisibleAlpha);

// Whether some stage point of `area` reaches both `a` and `b` by hit testing each alone.
bool bothHitIn(const reel::DisplayObject& a, const reel::DisplayObject& b, const reel::Rect& area,
               double step = 4);

reel::Rect intersection(const reel::Rect& a, const reel::Rect& b);
inline bool overlaps(const reel::Rect& a, const reel::Rect& b, double margin = 0.5) {
    const reel::Rect i = intersection(a, b);
    return i.width > margin && i.height > margin;
}

}  // namespace kidney::check
