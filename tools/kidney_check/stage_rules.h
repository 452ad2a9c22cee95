#pragma once

// The content check's rules on what one look at the stage shows, read from what its pictures tell
// of themselves (stage_notes.h):
//   - a line shows what it names: while a line's words are on the stage, everyone and
//     everything they name (`data-says`, `data-about`) is on the stage, mostly seen (nothing
//     solid drawn over most of it), and at rest or moving as the line declares (`data-moving`);
//   - no text over a face;
//   - staging: what stands has its feet on the floor (not on a table, not in the air), what
//     sits or lies does so on a seat or a bed, what rests rests on something, and a tube's ends
//     meet the marks they join;
//   - a spot's bubble leaves its own item uncovered.
// Each rule gives findings; the walk keeps one line per finding's key.

#include <memory>
#include <string>
#include <vector>

#include "tools/kidney_check/stage_survey.h"

namespace reel {
class DisplayObject;
}

namespace kidney::check {

struct Finding {
    std::string key;   // the same fault found again has the same key
    std::string line;  // "<scene>: <object>: <what is wrong> on <frame>"
};

// Where a look is: its scene and the frame it names ("frame 120 of film").
struct Where {
    std::string scene;
    std::string frame;
};

// A line's words seen meanwhile hide at most this much of what they name.
inline constexpr double kLeastSeen = 0.6;
// What the line has at rest moves at most this far between two looks (a figure's sway is less).
inline constexpr double kAtRest = 8;
// What the line has moving moves at least this far between two looks.
inline constexpr double kMoving = 3;
// Feet, seats and tube ends meet what they stand, sit or end on within this distance.
inline constexpr double kContact = 16;

// The lines of one scene, look after look. A line's words are judged from their second look on
// (what they name may come in as they appear); what the line has moving must be seen moving
// on some look while it is said, what it has at rest on none.
class LineWatch {
  public:
    // `before` is the previous look at the same scene (or null): what moved is told by it.
    std::vector<Finding> look(const StageSurvey& now, const StageSurvey* before, const Where& at);
    // The lines gone since `now` (or all, with null: the scene's end) that never moved what
    // they have moving.
    std::vector<Finding> settle(const StageSurvey* now);

  private:
    struct Line {
        std::shared_ptr<const reel::DisplayObject> words;
        std::string name;
        std::string scene;
        std::string frame;                // where it was last seen
        std::vector<std::string> moving;  // named moving, not yet seen moving
    };
    std::vector<Line> m_lines;
};
std::vector<Finding> checkFaces(const StageSurvey& now, const Where& at);
// With `before` null, everything is taken to rest (the set-up frame).
std::vector<Finding> checkStaging(const StageSurvey& now, const StageSurvey* before,
                                  const Where& at);
// The bubbles of `clip` (a tapped spot's clip) against its own item.
std::vector<Finding> checkSpotBubble(const StageSurvey& now, const reel::DisplayObject& clip,
                                     const Where& at);

// The figures on the stage (pictures with a face), for comparing two moments.
struct FigureSeen {
    std::string is;
    double x = 0, y = 0;  // the middle of its face on the stage
};
std::vector<FigureSeen> figuresOf(const StageSurvey& s);
// Figures of the introduction's last frame missing, new or moved on the set-up frame.
std::vector<Finding> checkSetUpFigures(const std::vector<FigureSeen>& before,
                                       const std::vector<FigureSeen>& after, const Where& at);

}  // namespace kidney::check
