#pragma once

// What drawing a picture of the profile costs, counted from its elements without drawing: the
// time one core of the reference machine takes to rasterise it onto a canvas of a given size
// (docs/movie-format.md, "What a picture may cost"), and the memory drawing it takes. Every
// element counts where it is drawn, as often as it is drawn (<use>, patterns and markers
// expanded), each by the pixels it covers on that canvas: a fill by its box, a layer (opacity,
// blending, a mask, a filter) by the canvas and what it holds, each filter primitive by its
// region times its own cost per pixel. Counting stops, with a fault, at the first reference
// that leads back to itself, or once the elements drawn pass their limit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/svg/svg_picture.h"

namespace reel::svg {

// What the time goes to, for the fault that says why a picture costs too much.
enum class CostPart : uint8_t {
    Reading,   // parsing the text, matching style rules
    Elements,  // every element drawn, before what it covers
    Paths,     // path outlines: pieces and the scanlines their edges cross
    Fills,     // pixels filled and stroked
    Text,      // characters laid out and drawn
    Images,    // embedded images decoded and drawn
    Layers,    // opacity, blending and isolation
    Masks,
    Clips,
    Filters,
    Patterns,
    Markers,
    Count
};

// The part's name in a fault ("masks", "filters", ...).
const char* costPartName(CostPart part);

struct PictureCost {
    std::array<double, static_cast<size_t>(CostPart::Count)> seconds{};
    uint64_t drawBytes = 0;  // memory while it is drawn: the canvas and every layer at once
    uint64_t heldBytes = 0;  // memory the parsed picture holds while its movie is loaded
    uint64_t instances = 0;  // elements drawn, references expanded
    std::string fault;       // a reference loop, or too many elements drawn

    double totalSeconds() const;
    CostPart largestPart() const;
};

// The cost of drawing `picture` fitted into a canvas of `width` x `height` pixels.
PictureCost pictureCost(const Picture& picture, double width, double height);

}  // namespace reel::svg
