#pragma once

// Values of a picture's attributes and properties, read as the picture profile and its cost
// need them: numbers, lengths, transforms, references and path data. Each reader takes the whole
// value or nothing, as the SVG library does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/movie/matrix.h"

namespace reel::svg {

// Numbers separated by white space and/or one comma each; nullopt when anything else is there.
std::optional<std::vector<double>> readNumbers(std::string_view text);

enum class Unit : uint8_t { None, Px, Pt, Pc, Mm, Cm, In, Em, Ex, Percent };

struct Length {
    double value = 0;
    Unit unit = Unit::None;
};

std::optional<Length> readLength(std::string_view text);

// What relative lengths are relative to.
struct LengthBase {
    double fontSize = 16;
    double percentOf = 0;  // the viewport's width, height, or its diagonal / sqrt 2
};

double userUnits(const Length& length, const LengthBase& base);

// transform="...", gradientTransform, patternTransform: nullopt when it cannot be read.
std::optional<Matrix> readTransform(std::string_view text);

// The id of a url(#id) (quoted or not), or of a href "#id"; empty when `text` is none.
// `outside` is set to what it refers to when that is not an element of the picture itself.
std::string referenceOf(std::string_view text, bool url, std::string& outside);

// The url(...) of a paint, and whether something follows it to paint with when it is missing.
struct PaintReference {
    std::string id;
    std::string outside;
    bool fallback = false;
};
std::optional<PaintReference> paintReference(std::string_view value);

// One piece of a path (a line, or a curve given by its control points), in user units: the box
// of its points (a curve lies inside its control points' hull), the most times a horizontal
// line may cross it, and the length of its control polygon (no shorter than the curve).
struct PathPiece {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint8_t crossings = 1;
    double length = 0;
};

struct PathData {
    std::vector<PathPiece> pieces;
    size_t vertices = 0;  // where markers go: every point that ends a segment or starts one
    size_t subpaths = 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // every point: valid when vertices > 0
};

// The path as the library draws it: up to the first fault in the data, as the format says.
// `budget` bounds the pieces read; past it `pieces` stops growing and `overflow` is set.
PathData readPathData(std::string_view d, size_t budget, bool& overflow);
// points="..." of polyline and polygon.
PathData readPoints(std::string_view points, bool closed, size_t budget, bool& overflow);

}  // namespace reel::svg
