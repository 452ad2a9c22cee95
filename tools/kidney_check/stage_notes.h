#pragma once

// What a picture tells the content check of itself, in data- attributes of its SVG's root
// element: what it shows (`data-is`, "kiro", "maskine"), named points and boxes of the drawing
// in the picture's own coordinates (`data-marks`, "face:-56,-186,112,112 feet:0,125"), and, for
// the words of a line, who says it and what it is about (`data-says`, `data-about`,
// `data-moving`, comma-separated). A picture without them tells nothing, and is judged only as
// a picture.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace reel {
class Picture;
}

namespace kidney::check {

struct StageNotes {
    std::string is;
    std::string says;
    std::vector<std::string> about;
    std::vector<std::string> moving;
    std::map<std::string, std::vector<double>, std::less<>> marks;

    // The mark `name`: a point (x, y, ...) or a box (x, y, w, h); null when there is none.
    const std::vector<double>* mark(std::string_view name) const;
    // The words of a line: they name a speaker or what they are about.
    bool isLine() const { return !says.empty() || !about.empty(); }
};

// Reads the notes from an SVG's text; what is missing or malformed is left out.
StageNotes parseStageNotes(std::string_view svg);

// The notes of a shown picture, read once per picture of a movie.
const StageNotes& stageNotes(const reel::Picture& picture);

}  // namespace kidney::check
