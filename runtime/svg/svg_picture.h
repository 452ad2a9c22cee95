#pragma once

// A picture within the picture profile (docs/movie-format.md, "Pictures"): the elements,
// attributes and style that reel draws, read from an SVG file by profilePicture, and written out
// again as the one text the SVG library is given. What the profile drops (editors' metadata and
// namespaces, comments) is not in it; what it refuses never gets this far.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/svg/svg_css.h"

namespace reel::svg {

enum class Kind : uint8_t {
    Characters,  // text
    Svg,
    G,
    Defs,
    Symbol,
    Use,
    Switch,
    Path,
    Rect,
    Circle,
    Ellipse,
    Line,
    Polyline,
    Polygon,
    Text,
    Tspan,
    LinearGradient,
    RadialGradient,
    Stop,
    Pattern,
    ClipPath,
    Mask,
    Marker,
    Image,
    Style,
    Filter,
    FeBlend,
    FeColorMatrix,
    FeComponentTransfer,
    FeFuncR,
    FeFuncG,
    FeFuncB,
    FeFuncA,
    FeComposite,
    FeDiffuseLighting,
    FeSpecularLighting,
    FeDistantLight,
    FePointLight,
    FeSpotLight,
    FeDisplacementMap,
    FeFlood,
    FeGaussianBlur,
    FeMerge,
    FeMergeNode,
    FeMorphology,
    FeOffset,
    FeTurbulence,
};

// The element's name as SVG spells it.
std::string_view kindName(Kind kind);

struct Attribute {
    std::string name;  // as written out: "fill", "href" (of either spelling), "xml:space"
    std::string value;
};

struct Node {
    Kind kind = Kind::G;
    std::vector<Attribute> attributes;
    std::vector<CssDeclaration> style;  // its style attribute
    std::vector<uint32_t> children;
    uint32_t parent = 0;
    std::string text;          // Kind::Characters
    uint64_t imagePixels = 0;  // Kind::Image: width x height of what it embeds
    uint32_t rulesBegin = 0;   // Kind::Style: its rules, rules[rulesBegin, rulesEnd) of Picture
    uint32_t rulesEnd = 0;
    size_t offset = 0;  // where it stood in the file, for faults

    const std::string* attribute(std::string_view name) const {
        for (const Attribute& a : attributes) {
            if (a.name == name) {
                return &a.value;
            }
        }
        return nullptr;
    }
};

struct Picture {
    std::vector<Node> nodes;     // nodes[0] is the root <svg>
    std::vector<CssRule> rules;  // of its <style> elements, in order
    std::unordered_map<std::string, uint32_t> ids;
    // For each node, the rules that may apply to it (see CssSubject), by index into `rules`.
    std::vector<std::vector<uint32_t>> rulesOf;
    // The size the SVG declares (see declaredSizeFault) and its viewBox, if it has one.
    double width = 0, height = 0;
    double viewBox[4] = {0, 0, 0, 0};
    bool hasViewBox = false;
    std::string text;  // the picture written out: all that the SVG library is ever given
    size_t elements = 0;
    size_t characters = 0;     // of its texts
    uint64_t imagePixels = 0;  // of the images it embeds, each element counted
    size_t sourceBytes = 0;    // of the text read (inflated, for a compressed picture)
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace reel::svg
