#pragma once

// What an SVG picture costs to draw, read from its text before it is parsed: the number of
// elements, the filter primitives and the parameters that make them slow, and the pixels of
// images embedded in data: addresses. A document that declares XML entities is refused
// outright: entities can multiply text without bound and hide values from this reading.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace reel {

struct SvgCost {
    size_t elements = 0;
    size_t filterPrimitives = 0;
    double turbulenceOctaves = 0;  // the largest of each
    double blurDeviation = 0;
    double morphologyRadius = 0;
    double convolveOrder = 0;
    uint64_t embeddedPixels = 0;  // all embedded images together
    std::string fault;            // what makes it unreadable here; empty when none
};

SvgCost measureSvg(std::string_view text);

// The first limit of movie_limits.h that `cost` passes, as a one-line fault; empty if none.
std::string svgCostFault(const SvgCost& cost);

}  // namespace reel
