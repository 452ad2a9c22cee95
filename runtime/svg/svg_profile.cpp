/*
 * Turns the bytes of an SVG file, gzipped or not, into a Picture that holds only what the profile
 * allows, or into a fault, with its position where there is one. profile inflates, checks size and
 * encoding, parses the XML, has a Builder copy the permitted nodes, and writes the picture out
 * again as text. Builder and profile share one Refusal: a step that finds something forbidden
 * records it there and returns false, which unwinds the whole walk. Tables sort names into kept,
 * silently dropped and refused, and an SVG name that is in no table is refused.
 */
#include "runtime/svg/svg_profile.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "runtime/movie/movie_limits.h"
#include "runtime/movie/text_encoding.h"
#include "runtime/svg/svg_document.h"
#include "runtime/svg/svg_embedded.h"
#include "runtime/svg/svg_values.h"
#include "runtime/svg/svg_xml.h"

namespace reel::svg {

namespace {

// Elements ---------------------------------------------------------------------------------

constexpr std::pair<std::string_view, Kind> kKinds[] = {
    {"svg", Kind::Svg},
    {"g", Kind::G},
    {"defs", Kind::Defs},
    {"symbol", Kind::Symbol},
    {"use", Kind::Use},
    {"switch", Kind::Switch},
    {"path", Kind::Path},
    {"rect", Kind::Rect},
    {"circle", Kind::Circle},
    {"ellipse", Kind::Ellipse},
    {"line", Kind::Line},
    {"polyline", Kind::Polyline},
    {"polygon", Kind::Polygon},
    {"text", Kind::Text},
    {"tspan", Kind::Tspan},
    {"linearGradient", Kind::LinearGradient},
    {"radialGradient", Kind::RadialGradient},
    {"stop", Kind::Stop},
    {"pattern", Kind::Pattern},
    {"clipPath", Kind::ClipPath},
    {"mask", Kind::Mask},
    {"marker", Kind::Marker},
    {"image", Kind::Image},
    {"style", Kind::Style},
    {"filter", Kind::Filter},
    {"feBlend", Kind::FeBlend},
    {"feColorMatrix", Kind::FeColorMatrix},
    {"feComponentTransfer", Kind::FeComponentTransfer},
    {"feFuncR", Kind::FeFuncR},
    {"feFuncG", Kind::FeFuncG},
    {"feFuncB", Kind::FeFuncB},
    {"feFuncA", Kind::FeFuncA},
    {"feComposite", Kind::FeComposite},
    {"feDiffuseLighting", Kind::FeDiffuseLighting},
    {"feSpecularLighting", Kind::FeSpecularLighting},
    {"feDistantLight", Kind::FeDistantLight},
    {"fePointLight", Kind::FePointLight},
    {"feSpotLight", Kind::FeSpotLight},
    {"feDisplacementMap", Kind::FeDisplacementMap},
    {"feFlood", Kind::FeFlood},
    {"feGaussianBlur", Kind::FeGaussianBlur},
    {"feMerge", Kind::FeMerge},
    {"feMergeNode", Kind::FeMergeNode},
    {"feMorphology", Kind::FeMorphology},
    {"feOffset", Kind::FeOffset},
    {"feTurbulence", Kind::FeTurbulence},
};

// Elements that are never drawn and hold nothing that is: dropped with what they hold.
constexpr std::string_view kDroppedElements[] = {"title", "desc", "metadata"};

// Why an element outside the profile is, where a word helps the author.
constexpr std::pair<std::string_view, std::string_view> kRefusedElements[] = {
    {"script", "scripts never run in pictures"},
    {"animate", "pictures are still: animate on the movie's timeline instead"},
    {"animateMotion", "pictures are still: animate on the movie's timeline instead"},
    {"animateTransform", "pictures are still: animate on the movie's timeline instead"},
    {"animateColor", "pictures are still: animate on the movie's timeline instead"},
    {"set", "pictures are still: animate on the movie's timeline instead"},
    {"textPath", "text along a path is not drawn: convert the text to paths"},
    {"foreignObject", "only SVG is drawn"},
    {"feDropShadow", "make the shadow of feGaussianBlur, feOffset and feMerge"},
    {"feConvolveMatrix", "a filter primitive that no drawing needs"},
    {"feTile", "a filter primitive that no drawing needs"},
    {"feImage", "a filter primitive that no drawing needs"},
    {"a", "links are not followed in pictures: use a group (<g>)"},
};

// Attributes --------------------------------------------------------------------------------

// Attributes of elements (not properties), kept as they are.
const std::set<std::string_view>& elementAttributes() {
    // Built at the first call and never deleted, so that no destructor runs at exit. The views
    // point at string literals, which live as long as the program. Lookups are case-sensitive:
    // viewBox is found, viewbox is not.
    static const auto* names = new std::set<std::string_view>{"id",
                                                              "class",
                                                              "x",
                                                              "y",
                                                              "width",
                                                              "height",
                                                              "rx",
                                                              "ry",
                                                              "cx",
                                                              "cy",
                                                              "r",
                                                              "fx",
                                                              "fy",
                                                              "fr",
                                                              "x1",
                                                              "y1",
                                                              "x2",
                                                              "y2",
                                                              "points",
                                                              "d",
                                                              "transform",
                                                              "viewBox",
                                                              "preserveAspectRatio",
                                                              "pathLength",
                                                              "dx",
                                                              "dy",
                                                              "rotate",
                                                              "textLength",
                                                              "lengthAdjust",
                                                              "gradientUnits",
                                                              "gradientTransform",
                                                              "spreadMethod",
                                                              "offset",
                                                              "patternUnits",
                                                              "patternContentUnits",
                                                              "patternTransform",
                                                              "clipPathUnits",
                                                              "maskUnits",
                                                              "maskContentUnits",
                                                              "markerUnits",
                                                              "markerWidth",
                                                              "markerHeight",
                                                              "refX",
                                                              "refY",
                                                              "orient",
                                                              "filterUnits",
                                                              "primitiveUnits",
                                                              "in",
                                                              "in2",
                                                              "result",
                                                              "stdDeviation",
                                                              "edgeMode",
                                                              "mode",
                                                              "operator",
                                                              "k1",
                                                              "k2",
                                                              "k3",
                                                              "k4",
                                                              "type",
                                                              "values",
                                                              "tableValues",
                                                              "slope",
                                                              "intercept",
                                                              "amplitude",
                                                              "exponent",
                                                              "radius",
                                                              "baseFrequency",
                                                              "numOctaves",
                                                              "seed",
                                                              "stitchTiles",
                                                              "scale",
                                                              "xChannelSelector",
                                                              "yChannelSelector",
                                                              "surfaceScale",
                                                              "diffuseConstant",
                                                              "specularConstant",
                                                              "specularExponent",
                                                              "kernelUnitLength",
                                                              "azimuth",
                                                              "elevation",
                                                              "z",
                                                              "pointsAtX",
                                                              "pointsAtY",
                                                              "pointsAtZ",
                                                              "limitingConeAngle",
                                                              "requiredFeatures",
                                                              "requiredExtensions",
                                                              "systemLanguage",
                                                              "version"};
    return *names;
}

// Attributes that cannot change what is drawn: dropped.
bool droppedAttribute(std::string_view name) {
    // Asked only after the kept properties and elementAttributes have been tried, so the prefixes
    // below cannot take away an attribute that the profile keeps. The prefix "on" covers event
    // handlers such as onclick; "data-" and "aria-" cover families that no list could name in
    // full.
    static constexpr std::string_view kNames[] = {
        "baseProfile", "contentScriptType", "contentStyleType",          "zoomAndPan",       "role",
        "focusable",   "tabindex",          "externalResourcesRequired", "enable-background"};
    return name.starts_with("data-") || name.starts_with("aria-") || name.starts_with("on") ||
           std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Properties --------------------------------------------------------------------------------

enum class PropertyUse { Keep, Drop, Geometry, Unknown };

// Properties, as attributes or CSS: those the profile knows and keeps; those neither reel's SVG
// library nor the profile draws (vendors' own, and what a still picture of text or a window
// never shows), dropped; geometry, which the profile reads only from attributes.
PropertyUse propertyUse(std::string_view name) {
    // The three sets do not overlap, so the order of the lookups does not change an answer. A name
    // added to this one is written out for the SVG library; if its value can refer to something by
    // url, declaration has to check it as well.
    static const auto* kept = new std::set<std::string_view>{"fill",
                                                             "fill-opacity",
                                                             "fill-rule",
                                                             "stroke",
                                                             "stroke-width",
                                                             "stroke-opacity",
                                                             "stroke-linecap",
                                                             "stroke-linejoin",
                                                             "stroke-miterlimit",
                                                             "stroke-dasharray",
                                                             "stroke-dashoffset",
                                                             "opacity",
                                                             "color",
                                                             "display",
                                                             "visibility",
                                                             "overflow",
                                                             "clip-path",
                                                             "clip-rule",
                                                             "mask",
                                                             "mask-type",
                                                             "filter",
                                                             "marker",
                                                             "marker-start",
                                                             "marker-mid",
                                                             "marker-end",
                                                             "stop-color",
                                                             "stop-opacity",
                                                             "flood-color",
                                                             "flood-opacity",
                                                             "lighting-color",
                                                             "color-interpolation-filters",
                                                             "mix-blend-mode",
                                                             "isolation",
                                                             "paint-order",
                                                             "shape-rendering",
                                                             "text-rendering",
                                                             "image-rendering",
                                                             "font",
                                                             "font-family",
                                                             "font-size",
                                                             "font-style",
                                                             "font-weight",
                                                             "font-variant",
                                                             "font-stretch",
                                                             "text-anchor",
                                                             "letter-spacing",
                                                             "text-decoration",
                                                             "writing-mode",
                                                             "direction",
                                                             "unicode-bidi",
                                                             "baseline-shift",
                                                             "dominant-baseline",
                                                             "alignment-baseline",
                                                             "white-space",
                                                             "glyph-orientation-vertical",
                                                             "glyph-orientation-horizontal",
                                                             "text-orientation"};
    static const auto* dropped = new std::set<std::string_view>{"enable-background",
                                                                "line-height",
                                                                "text-align",
                                                                "text-indent",
                                                                "text-transform",
                                                                "font-variant-ligatures",
                                                                "font-variant-caps",
                                                                "font-variant-numeric",
                                                                "font-variant-east-asian",
                                                                "font-variant-position",
                                                                "font-variant-alternates",
                                                                "font-feature-settings",
                                                                "font-variation-settings",
                                                                "font-kerning",
                                                                "font-size-adjust",
                                                                "inline-size",
                                                                "shape-inside",
                                                                "shape-subtract",
                                                                "shape-padding",
                                                                "shape-margin",
                                                                "solid-color",
                                                                "solid-opacity",
                                                                "vector-effect",
                                                                "text-decoration-line",
                                                                "text-decoration-style",
                                                                "text-decoration-color",
                                                                "word-spacing",
                                                                "kerning",
                                                                "color-interpolation",
                                                                "color-rendering",
                                                                "cursor",
                                                                "pointer-events",
                                                                "clip"};
    static const auto* geometry = new std::set<std::string_view>{
        "x",  "y", "width",     "height",           "cx",           "cy", "r", "rx",
        "ry", "d", "transform", "transform-origin", "transform-box"};
    // Takes vendor prefixes and custom properties such as --gap alike, before any set is searched.
    if (name.starts_with('-')) {
        return PropertyUse::Drop;
    }
    if (kept->count(name)) {
        return PropertyUse::Keep;
    }
    if (dropped->count(name)) {
        return PropertyUse::Drop;
    }
    if (geometry->count(name)) {
        return PropertyUse::Geometry;
    }
    return PropertyUse::Unknown;
}

// The faults of one picture, the first of which is kept.
class Refusal {
  public:
    bool failed() const { return !m_fault.empty(); }
    // Returns false every time, so that a check can record its fault and leave in one statement.
    // Later faults are ignored: the one reported is the first that was met. An empty text would
    // count as no fault.
    bool fail(size_t offset, std::string fault) {
        if (m_fault.empty()) {
            m_fault = std::move(fault);
            m_offset = offset;
        }
        return false;
    }
    const std::string& fault() const { return m_fault; }
    size_t offset() const { return m_offset; }

  private:
    std::string m_fault;
    // A byte offset into the text that was parsed, which for a gzipped file is the inflated one.
    // refused turns it into a line and a column.
    size_t m_offset = 0;
};

// Shows at most 60 bytes, so that a long data address does not swamp the message. A value of 61
// bytes or more ends in three dots before the closing quote, and control characters become spaces.
std::string quoted(std::string_view text) {
    constexpr size_t kShown = 60;
    std::string out = "'";
    for (const char c : text.substr(0, kShown)) {
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return out + (text.size() > kShown ? "...'" : "'");
}

std::string element(Kind kind) {
    return "<" + std::string(kindName(kind)) + ">";
}

// The CSS filter functions the profile draws (each counted as the primitives it stands for).
bool knownFilterFunction(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "blur",       "brightness", "contrast", "drop-shadow", "grayscale",
        "hue-rotate", "invert",     "opacity",  "saturate",    "sepia"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// Copies the allowed part of an XML document into a Picture. The nodes come first, because
// styleSheets collects its text from them, size reads the root's attributes, and matchRules needs
// both the finished nodes and the checked rules. Each stage relies on the success of the ones
// before it.
class Builder {
  public:
    // Both arguments are only referred to, not copied, and must outlive the builder.
    Builder(std::string_view text, Refusal& refusal) : m_text(text), m_refusal(refusal) {}

    // Returns null on failure, with the reason in m_refusal. The document must have at least one
    // node, with its root at index 0.
    PicturePtr build(const XmlDocument& xml) {
        const XmlNode& root = xml.nodes[0];
        m_rootSpace = root.space;
        // A root without any namespace passes too; isSvg then accepts its descendants on the same
        // terms.
        if (root.local != "svg" || (!root.space.empty() && root.space != kSvgNamespace)) {
            m_refusal.fail(root.offset, "the root element is <" + root.local +
                                            ">, not <svg>: this is not an SVG picture");
            return nullptr;
        }
        auto picture = std::make_shared<Picture>();
        m_picture = picture.get();
        m_picture->sourceBytes = m_text.size();
        // The tests stop at the first failure, so styleSheets never sees a half-built tree. The
        // partly filled picture is freed on return.
        if (!node(xml, 0, 0) || !styleSheets() || !size()) {
            return nullptr;
        }
        matchRules();
        return picture;
    }

  private:
    // An element without a namespace counts as SVG only if the root has none either. Below a root
    // in the SVG namespace, an element that resets xmlns to nothing is foreign and is left out.
    bool isSvg(const XmlNode& node) const {
        return node.space == kSvgNamespace || (node.space.empty() && m_rootSpace.empty());
    }

    // Adds the XML node `index` (and what it holds) under the picture's node `parent`.
    bool node(const XmlDocument& xml, uint32_t index, uint32_t parent) {
        // Goes depth first and adds a parent before its children. Below the root, a node's index
        // is therefore greater than its parent's, and the nodes stand in document order, on which
        // the order of the style rules depends. True means carry on, also when the element was
        // left out; false means that a fault is recorded.
        const XmlNode& from = xml.nodes[index];
        if (!from.element) {
            // The parent's kind decides, so the line breaks between two shapes vanish without a
            // fault. The root is an element, so a parent is already in nodes whenever this is
            // read.
            const Kind parentKind = m_picture->nodes[parent].kind;
            // Characters are drawn only in texts; style sheets are read as CSS.
            if (parentKind == Kind::Text || parentKind == Kind::Tspan ||
                parentKind == Kind::Style) {
                Node text;
                text.kind = Kind::Characters;
                text.text = from.text;
                text.parent = parent;
                text.offset = from.offset;
                add(std::move(text), parent);
            }
            return true;
        }
        if (!isSvg(from)) {
            return true;  // an editor's own element, with all it holds: never drawn
        }
        // These leave before their children are visited, so an id inside a metadata element is not
        // recorded and cannot clash with another.
        if (std::find(std::begin(kDroppedElements), std::end(kDroppedElements), from.local) !=
            std::end(kDroppedElements)) {
            return true;
        }
        std::optional<Kind> kind;
        for (const auto& [name, k] : kKinds) {
            if (name == from.local) {
                kind = k;
            }
        }
        if (!kind) {
            // A foreignObject is skipped instead of refused only when it names required extensions
            // and sits directly in a switch. Anywhere else it falls through to the refusal below.
            if (from.local == "foreignObject" && hasAttribute(from, "requiredExtensions") &&
                m_picture->nodes[parent].kind == Kind::Switch) {
                return true;  // an editor's private data beside what is drawn: never chosen
            }
            // The default, which a matching entry of kRefusedElements replaces, so that a name in
            // neither table still gets a reason.
            std::string why = "it is outside the picture profile";
            for (const auto& [name, reason] : kRefusedElements) {
                if (name == from.local) {
                    why = reason;
                }
            }
            return m_refusal.fail(from.offset,
                                  "<" + from.local + "> is not drawn in pictures: " + why);
        }
        Node out;
        out.kind = *kind;
        out.offset = from.offset;
        out.parent = parent;
        // This must run before add, with no other node added in between: elementAttribute records
        // an id under nodes.size(), the place this node is about to take. With 7 nodes present, an
        // id found here maps to 7, and add then returns 7.
        if (!attributes(from, out)) {
            return false;
        }
        // The root joins no list of children and keeps 0, its own index, as its parent. Code that
        // climbs through parent must therefore stop at index 0.
        const uint32_t at = index == 0 ? add(std::move(out), 0, true) : add(std::move(out), parent);
        // Counts the elements that were kept; character nodes and dropped elements are not in it.
        ++m_picture->elements;
        for (const uint32_t child : from.children) {
            if (!node(xml, child, at)) {
                return false;
            }
        }
        return true;
    }

    // Looks only at attributes without a namespace, so an editor's own attribute with the same
    // local name does not count.
    static bool hasAttribute(const XmlNode& node, std::string_view local) {
        for (const XmlAttribute& a : node.attributes) {
            if (a.space.empty() && a.local == local) {
                return true;
            }
        }
        return false;
    }

    // The only place where nodes grows. push_back may move the whole vector, so a reference to one
    // of its nodes must not be held across a call; an index stays good.
    uint32_t add(Node node, uint32_t parent, bool root = false) {
        const auto index = static_cast<uint32_t>(m_picture->nodes.size());
        if (!root) {
            m_picture->nodes[parent].children.push_back(index);
        }
        m_picture->nodes.push_back(std::move(node));
        return index;
    }

    // Goes by namespace first, since a local name means nothing without it: an editor's ext:fill
    // must not pass for fill. Then href and style get their own readers, and the rest are tried as
    // a kept property, as an element attribute and as something to drop. What none of these takes
    // is refused.
    bool attributes(const XmlNode& from, Node& out) {
        const std::string where = element(out.kind);
        for (const XmlAttribute& a : from.attributes) {
            if (a.space == kXmlNamespace) {
                if (a.local == "space" || a.local == "lang") {
                    // Stored with its prefix, which XML predefines, so the text written out needs
                    // no declaration for it.
                    out.attributes.push_back({"xml:" + a.local, a.value});
                }
                continue;  // xml:base and the like: there is no other file to resolve against
            }
            if (a.space == kXlinkNamespace) {
                if (a.local == "href") {
                    if (!href(out, a)) {
                        return false;
                    }
                }
                continue;  // xlink:title, xlink:show, ...: about following links, never drawn
            }
            if (!a.space.empty()) {
                continue;  // an editor's own attribute
            }
            if (a.local == "href") {
                if (!href(out, a)) {
                    return false;
                }
                continue;
            }
            if (a.local == "style") {
                // The attribute's own text is not stored. writeNode later builds a fresh style
                // attribute from the declarations that were kept.
                CssRead css = readDeclarations(a.value);
                if (!css.fault.empty()) {
                    return m_refusal.fail(a.offset, where + " style: " + css.fault);
                }
                for (CssDeclaration& d : css.declarations) {
                    // declaration refuses unknown and geometry properties, so only kept and
                    // dropped ones get past it, and the test after it leaves out the dropped ones.
                    // The style "fill:red;cursor:pointer" is stored as fill alone.
                    if (!declaration(d, a.offset, out.kind, true)) {
                        return false;
                    }
                    if (propertyUse(d.name) == PropertyUse::Keep) {
                        out.style.push_back(std::move(d));
                    }
                }
                continue;
            }
            const PropertyUse use = propertyUse(a.local);
            if (use == PropertyUse::Keep) {
                // Wrapped as a declaration so that a presentation attribute meets the same checks
                // of references as CSS does. The attribute itself is stored unchanged.
                CssDeclaration d{a.local, a.value, false};
                if (!declaration(d, a.offset, out.kind, false)) {
                    return false;
                }
                out.attributes.push_back({a.local, a.value});
                continue;
            }
            // x, width and transform arrive here: propertyUse answers Geometry for them, which
            // declaration holds only against CSS.
            if (elementAttributes().count(a.local)) {
                if (!elementAttribute(out, a)) {
                    return false;
                }
                out.attributes.push_back({a.local, a.value});
                continue;
            }
            if (use == PropertyUse::Drop || droppedAttribute(a.local)) {
                continue;
            }
            // Refused rather than dropped, so that a misspelt name does not vanish unnoticed:
            // strokewidth is reported with its position.
            return m_refusal.fail(a.offset, "the attribute '" + a.local + "' of " + where +
                                                " is outside the picture profile");
        }
        // The references of the element itself, now that its attributes are known.
        return true;
    }

    // Only ids, transforms and the type of a style sheet are looked into. Any other value passes,
    // and the caller stores it as it is.
    bool elementAttribute(const Node& node, const XmlAttribute& a) {
        if (a.local == "id") {
            if (a.value.empty()) {
                return m_refusal.fail(a.offset, "an id is empty");
            }
            // emplace leaves an existing entry alone and says so in second, so one lookup both
            // stores an id and catches a repeated one. The index is that of the node being read,
            // which is not in nodes yet.
            if (!m_picture->ids.emplace(a.value, static_cast<uint32_t>(m_picture->nodes.size()))
                     .second) {
                return m_refusal.fail(a.offset, "the id " + quoted(a.value) + " is given twice");
            }
        } else if (a.local == "transform" || a.local == "gradientTransform" ||
                   a.local == "patternTransform") {
            // Parsed only to see that it can be. The text of the attribute is what gets written
            // out, not the result.
            if (!readTransform(a.value)) {
                return m_refusal.fail(a.offset, "the " + a.local + " " + quoted(a.value) + " of " +
                                                    element(node.kind) + " cannot be read");
            }
        } else if (a.local == "type" && node.kind == Kind::Style) {
            // An empty type is taken as CSS, as is a style element that gives none.
            if (a.value != "text/css" && !a.value.empty()) {
                return m_refusal.fail(a.offset,
                                      "a style sheet of the type " + quoted(a.value) + ", not CSS");
            }
        }
        return true;
    }

    // Stores the reference before checking it, which does no harm because a failed check discards
    // the whole picture. Only images and the four kinds in the switch keep it.
    bool href(Node& node, const XmlAttribute& a) {
        if (node.attribute("href")) {
            return true;  // href and xlink:href both: the first (as SVG 2 says, href) stays
        }
        node.attributes.push_back({"href", a.value});
        if (node.kind == Kind::Image) {
            // An image must carry its data in the address itself. What comes back is its size, or
            // a fault whose wording continues the words put before it here.
            const EmbeddedImage image = embeddedImage(a.value);
            if (!image.fault.empty()) {
                return m_refusal.fail(a.offset, "an <image> " + image.fault);
            }
            // Each side is at most 2^32: the sum stops far past any limit rather than wrap.
            constexpr uint64_t kMost = uint64_t{1} << 40;
            // Both terms of the second sum are capped at 2^40, so it cannot exceed 2^41 before it
            // is capped again. An image of 4000 x 3000 adds 12000000.
            node.imagePixels = std::min(image.width * image.height, kMost);
            m_picture->imagePixels = std::min(m_picture->imagePixels + node.imagePixels, kMost);
            return true;
        }
        switch (node.kind) {
            case Kind::Use:
            case Kind::LinearGradient:
            case Kind::RadialGradient:
            case Kind::Pattern:
                break;
            default:
                // Undoes the push above, so that the writer does not give, say, a rect an href.
                node.attributes.pop_back();
                return true;  // not followed from any other element
        }
        std::string outside;
        // An empty result means that the value is not a reference within the picture. Whether the
        // id exists is not asked, as ids is still incomplete here: a gradient may refer to one
        // that comes later in the file.
        if (referenceOf(a.value, false, outside).empty()) {
            return m_refusal.fail(a.offset, element(node.kind) + " refers to " + quoted(outside) +
                                                ", outside the picture: pictures refer only to "
                                                "their own elements ('#id')");
        }
        return true;
    }

    // Checks one declaration (of a style attribute or a presentation attribute of an element
    // `on`, or of a style sheet's rule) and notes its references; `css` when it is CSS.
    bool declaration(const CssDeclaration& d, size_t offset, std::optional<Kind> on, bool css) {
        // Presentation attributes come here only once propertyUse has said Keep, so the two
        // refusals below can be met only by CSS.
        const PropertyUse use = propertyUse(d.name);
        const std::string where = on ? element(*on) : "the style sheet";
        if (use == PropertyUse::Geometry && css) {
            return m_refusal.fail(
                offset, where + " gives '" + d.name + "' in CSS: give it as an attribute");
        }
        if (use == PropertyUse::Unknown) {
            return m_refusal.fail(offset, where + " has the property '" + d.name +
                                              "', which is outside the picture profile");
        }
        // A dropped property passes with its value unread. This works because the callers leave it
        // out of what they store, so a url in it does not reach the text written out.
        if (use != PropertyUse::Keep) {
            return true;
        }
        // A reference to an element the picture does not have, or to one of another kind, is
        // drawn as though it were not there (a paint as none): only one outside the picture is
        // refused, as it could pull in another document.
        auto reference = [&](bool paintable) {
            if (d.value == "none" || d.value.empty()) {
                return true;
            }
            // No result is read as a value without a reference. For fill and stroke that is a
            // colour, as in "red"; a clip path, mask or marker has no such second form, so one
            // given as "circle(5px)" is refused.
            std::optional<PaintReference> paint = paintReference(d.value);
            if (!paint) {
                if (paintable) {
                    return true;  // a colour
                }
                return m_refusal.fail(offset, where + " has " + d.name + " " + quoted(d.value) +
                                                  ", which is not drawn here: give url(#id)");
            }
            // An empty id marks a reference of another form than #id; outside is then what the
            // message shows.
            if (paint->id.empty()) {
                return m_refusal.fail(offset, where + " " + d.name + " refers to " +
                                                  quoted(paint->outside) +
                                                  ", outside the picture: pictures refer only "
                                                  "to their own elements ('#id')");
            }
            return true;
        };
        if (d.name == "fill" || d.name == "stroke") {
            return reference(true);
        }
        if (d.name == "clip-path" || d.name == "mask" || d.name == "marker" ||
            d.name == "marker-start" || d.name == "marker-mid" || d.name == "marker-end") {
            return reference(false);
        }
        // filter has a method of its own because it may hold a list of references and functions,
        // where the properties above hold one value.
        if (d.name == "filter") {
            return filter(d, offset, where);
        }
        return true;
    }

    // filter: none, or a list of url(#id) and the CSS filter functions.
    bool filter(const CssDeclaration& d, size_t offset, const std::string& where) {
        // Takes the list one name(...) item at a time. For "url(#a) blur(2px)", the first pass
        // finds the brackets at 3 and 6, checks the seven characters of url(#a) as a reference and
        // moves at to 7. The second skips the space, reads the name blur from 8 up to the bracket
        // at 12, and ends at 17, the length of the value.
        std::string_view value = d.value;
        if (value == "none") {
            return true;
        }
        size_t at = 0;
        while (at < value.size()) {
            while (at < value.size() && (value[at] == ' ' || value[at] == '\t')) {
                ++at;
            }
            if (at >= value.size()) {
                break;
            }
            const size_t open = value.find('(', at);
            // A missing opening bracket is passed on as npos, so the one test below covers a
            // missing bracket of either kind.
            const size_t close = open == std::string_view::npos ? open : value.find(')', open);
            if (close == std::string_view::npos) {
                return m_refusal.fail(offset, where + " has the filter " + quoted(d.value) +
                                                  ", which cannot be read");
            }
            // An item that starts with its bracket gives an empty name, which is not among the
            // known functions and is refused.
            const std::string_view name = value.substr(at, open - at);
            if (name == "url") {
                std::string outside;
                // The item is passed with its url( ) still around it, unlike the plain address in
                // href, which passes false where this passes true.
                if (referenceOf(value.substr(at, close + 1 - at), true, outside).empty()) {
                    return m_refusal.fail(offset, where + " filter refers to " + quoted(outside) +
                                                      ", outside the picture: pictures refer "
                                                      "only to their own elements ('#id')");
                }
            } else if (!knownFilterFunction(name)) {
                return m_refusal.fail(offset, where + " has the filter function '" +
                                                  std::string(name) +
                                                  "', which is outside the picture profile");
            }
            at = close + 1;
        }
        return true;
    }

    // The style sheets of the <style> elements, each checked as the attributes are.
    bool styleSheets() {
        // Runs once the tree is complete and adds no nodes, so the reference to node stays valid
        // throughout. Index order is document order, so the rules of a later style element come
        // after those of an earlier one, as the cascade needs.
        for (uint32_t i = 0; i < m_picture->nodes.size(); ++i) {
            Node& node = m_picture->nodes[i];
            if (node.kind != Kind::Style) {
                continue;
            }
            // A sheet's text may lie in several character nodes, and a rule may run from one into
            // the next, so they are joined before parsing.
            std::string text;
            for (const uint32_t child : node.children) {
                text += m_picture->nodes[child].text;
            }
            CssRead css = readStyleSheet(text);
            if (!css.fault.empty()) {
                // offset is that of the style element: a fault anywhere in its sheet is reported
                // there.
                return m_refusal.fail(node.offset, css.fault);
            }
            // Tested before a rule of this sheet is added, and for all sheets together: 1990 rules
            // and then 11 make 2001 and are refused, where 10 more would pass.
            if (m_picture->rules.size() + css.rules.size() > kMaxRules) {
                return m_refusal.fail(node.offset, "the picture's style sheets have more than " +
                                                       std::to_string(kMaxRules) + " rules");
            }
            // The range starts where the earlier sheets ended. A sheet without rules gets an empty
            // range, with both ends equal, and is written as an empty style element.
            const auto first = static_cast<uint32_t>(m_picture->rules.size());
            for (CssRule& rule : css.rules) {
                // Only kept declarations stay in the rule. A rule left with none is still stored,
                // so the number checked above is the number added.
                std::vector<CssDeclaration> kept;
                for (CssDeclaration& d : rule.declarations) {
                    if (!declaration(d, node.offset, std::nullopt, true)) {
                        return false;
                    }
                    if (propertyUse(d.name) == PropertyUse::Keep) {
                        kept.push_back(std::move(d));
                    }
                }
                rule.declarations = std::move(kept);
                m_picture->rules.push_back(std::move(rule));
            }
            // The sheet is written out again from its rules: its text goes.
            for (const uint32_t child : node.children) {
                // The character nodes stay in nodes, emptied, because removing them would shift
                // the indices that children, parent and ids hold for the nodes after them.
                m_picture->nodes[child].text.clear();
            }
            node.children.clear();
            node.rulesBegin = first;
            node.rulesEnd = static_cast<uint32_t>(m_picture->rules.size());
        }
        return true;
    }

    // The declared size, as the format asks for one.
    bool size() {
        // The width and height attributes count only if both are absolute; otherwise the viewBox
        // supplies both. With width "100%", no height and the viewBox "0 0 24 18", the size is 24
        // x 18.
        const Node& root = m_picture->nodes[0];
        if (const std::string* box = root.attribute("viewBox")) {
            // A viewBox that cannot be read, or does not hold four numbers, is no fault here: it
            // is treated as absent.
            std::optional<std::vector<double>> numbers = readNumbers(*box);
            if (numbers && numbers->size() == 4) {
                std::copy(numbers->begin(), numbers->end(), m_picture->viewBox);
                // The numbers are stored even when the box has no area, so hasViewBox has to be
                // tested before viewBox is used.
                m_picture->hasViewBox = (*numbers)[2] > 0 && (*numbers)[3] > 0;
            }
        }
        auto absolute = [&](const char* name) -> std::optional<double> {
            const std::string* value = root.attribute(name);
            std::optional<Length> length = value ? readLength(*value) : std::nullopt;
            // These units depend on a surrounding viewport or a font, and the root is measured
            // here without either. They count as a missing value.
            if (!length || length->unit == Unit::Percent || length->unit == Unit::Em ||
                length->unit == Unit::Ex) {
                return std::nullopt;
            }
            return userUnits(*length, {});
        };
        const std::optional<double> width = absolute("width"), height = absolute("height");
        bool sized = width && height;
        if (sized) {
            m_picture->width = *width;
            m_picture->height = *height;
        } else if (m_picture->hasViewBox) {
            sized = true;
            m_picture->width = m_picture->viewBox[2];
            m_picture->height = m_picture->viewBox[3];
        }
        // The verdict is left to declaredSizeFault, also for a picture with neither kind of size:
        // sized is then false, and width and height are still 0.
        const std::string fault = declaredSizeFault(sized, m_picture->width, m_picture->height);
        return fault.empty() ? true : m_refusal.fail(root.offset, fault);
    }

    // Which rules may apply to which element (CssSubject), so that what a property costs is
    // counted wherever it may apply.
    void matchRules() {
        std::vector<std::vector<uint32_t>>& rulesOf = m_picture->rulesOf;
        // One list for each node, also when there are no rules, so that rulesOf can be indexed by
        // any node of the picture.
        rulesOf.assign(m_picture->nodes.size(), {});
        if (m_picture->rules.empty()) {
            return;
        }
        // The work grows with the number of elements times the number of rules, which is one
        // reason to keep kMaxRules in mind before raising it.
        for (uint32_t i = 0; i < m_picture->nodes.size(); ++i) {
            const Node& node = m_picture->nodes[i];
            if (node.kind == Kind::Characters) {
                continue;
            }
            const std::string* id = node.attribute("id");
            const std::string* classes = node.attribute("class");
            // Finds name as a whole word among the classes. In "bigger big", big is first found at
            // 0, but a g follows at 3; the next search finds it at 7, with a space before it and
            // the end of the text behind it.
            auto hasClass = [&](const std::string& name) {
                if (!classes) {
                    return false;
                }
                size_t at = 0;
                while ((at = classes->find(name, at)) != std::string::npos) {
                    const bool startOk = at == 0 || (*classes)[at - 1] == ' ';
                    const size_t end = at + name.size();
                    if (startOk && (end == classes->size() || (*classes)[end] == ' ')) {
                        return true;
                    }
                    at = end;
                }
                return false;
            };
            for (uint32_t r = 0; r < m_picture->rules.size(); ++r) {
                for (const CssSubject& subject : m_picture->rules[r].subjects) {
                    // An empty type matches any element. The tests after this can only turn
                    // matches to false, so a subject with a type, an id and a class needs all
                    // three.
                    bool matches = subject.type.empty() || subject.type == kindName(node.kind);
                    for (const std::string& name : subject.ids) {
                        matches = matches && id && *id == name;
                    }
                    for (const std::string& name : subject.classes) {
                        matches = matches && hasClass(name);
                    }
                    if (matches) {
                        // One matching subject is enough, and going on could list the rule twice
                        // for this node. As r rises, each list is in the order of the rules.
                        rulesOf[i].push_back(r);
                        break;
                    }
                }
            }
        }
    }

    static constexpr size_t kMaxRules = 2000;

    std::string_view m_text;
    // Belongs to profile, which reads the fault from it after build has returned null.
    Refusal& m_refusal;
    // Empty when the root has no namespace, in which case isSvg accepts elements without one.
    std::string m_rootSpace;
    // Set by build before the walk starts. It does not keep the picture alive: after a failed
    // build it points at nothing, and after a successful one it is good only while the caller
    // holds the result.
    Picture* m_picture = nullptr;
};

// The picture written out ------------------------------------------------------------------

void escaped(std::string& out, std::string_view text, bool attribute) {
    // Bytes from 0x80 up fall to the default case, so UTF-8 passes unchanged. Quotes need escaping
    // only in attributes, which writeNode encloses in double quotes.
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            case '\n':
                // An XML parser turns a bare line break in an attribute into a space, so it is
                // written as a character reference there. In text it can stay as it is.
                out += attribute ? "&#10;" : "\n";
                break;
            default:
                out += c;
        }
    }
}

// Writes a node and, by recursion, what it holds, as deep as the elements are nested. Element
// names come from kKinds and the rest from what Builder stored, so nothing that was dropped can
// reappear.
void writeNode(const Picture& picture, uint32_t index, std::string& out) {
    const Node& node = picture.nodes[index];
    if (node.kind == Kind::Characters) {
        escaped(out, node.text, false);
        return;
    }
    const std::string_view name = kindName(node.kind);
    out += '<';
    out += name;
    // The namespaces are declared once, on the root. Elements are written without a prefix,
    // whatever the source used, and the xlink prefix is there for the references below.
    if (index == 0) {
        out += " xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
    }
    for (const Attribute& a : node.attributes) {
        out += ' ';
        // Both spellings were stored as href and leave as this one, so the two never stand on the
        // same element.
        out += a.name == "href" ? "xlink:href" : a.name;
        out += "=\"";
        escaped(out, a.value, true);
        out += '"';
    }
    if (!node.style.empty()) {
        out += " style=\"";
        escaped(out, writeDeclarations(node.style), true);
        out += '"';
    }
    // styleSheets has cleared the children of this element and left a range of rules instead. The
    // branch has to come before the test for children, which would close the element as empty and
    // lose the rules.
    if (node.kind == Kind::Style) {
        out += '>';
        for (uint32_t r = node.rulesBegin; r < node.rulesEnd; ++r) {
            // The > of a selector such as "g > path" is escaped here, which an XML parser undoes
            // before the CSS is read.
            escaped(out, picture.rules[r].selectors, false);
            out += '{';
            escaped(out, writeDeclarations(picture.rules[r].declarations), false);
            out += '}';
        }
        out += "</style>";
        return;
    }
    if (node.children.empty()) {
        out += "/>";
        return;
    }
    out += '>';
    for (const uint32_t child : node.children) {
        writeNode(picture, child, out);
    }
    out += "</";
    out += name;
    out += '>';
}

// A fault may quote the file (a name, a value): it stays one line of printable text.
std::string oneLine(std::string text) {
    // Replaces byte for byte, so the length stays the same. Bytes from 0x80 up are left alone, and
    // with them UTF-8 names.
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

// text must be the one in which the offset was counted. For a gzipped file that is the inflated
// text, so line and column refer to what the file unpacks to.
ProfileResult refused(std::string_view text, const Refusal& refusal) {
    ProfileResult result;
    result.fault = oneLine(refusal.fault());
    const TextPosition at = textPosition(text, refusal.offset());
    result.line = at.line;
    result.column = at.column;
    return result;
}

ProfileResult profile(std::string_view bytes) {
    // Declared outside the block because bytes is made to point into it and is read until the end
    // of the function.
    std::string inflated;
    if (isGzip(bytes)) {
        std::string fault;
        // The limit applies while inflating, so a small file that unpacks to something huge is
        // stopped early. A fault from here has no position, as there is no text yet to point into.
        inflated = inflateGzip(bytes, limits::kPictureTextBytes, fault);
        if (!fault.empty()) {
            return {nullptr, fault};
        }
        bytes = inflated;
    }
    // A gzip file that holds nothing ends here too, as it inflates to an empty text without a
    // fault.
    if (bytes.empty()) {
        return {nullptr, "the SVG file is empty"};
    }
    // Can be met only by a file that was not gzipped, since inflateGzip has held an inflated text
    // to the same limit.
    if (bytes.size() > limits::kPictureTextBytes) {
        return {nullptr, "the SVG is larger than " +
                             std::to_string(limits::kPictureTextBytes / limits::kMiB) + " MiB"};
    }
    Refusal refusal;
    // Checked before the XML is read, so that a bad byte is reported as a fault of encoding at its
    // own place and not as a fault of the markup.
    if (const EncodingFault encoding = utf8Fault(bytes, "the SVG"); !encoding.what.empty()) {
        refusal.fail(encoding.offset, encoding.what);
        return refused(bytes, refusal);
    }
    XmlLimits xmlLimits;
    xmlLimits.elements = limits::kPictureElements;
    XmlRead xml = readXml(bytes, xmlLimits);
    if (!xml.fault.empty()) {
        refusal.fail(xml.faultOffset, xml.fault);
        return refused(bytes, refusal);
    }
    Builder builder(bytes, refusal);
    std::shared_ptr<const Picture> built = builder.build(xml.document);
    // A null result means that refusal holds a fault: each path on which build gives up goes
    // through fail.
    if (!built) {
        return refused(bytes, refusal);
    }
    // build creates the Picture as a non-const object, so casting const away is allowed. It is
    // needed to fill in characters and text, and nothing else holds the picture yet.
    auto picture = std::const_pointer_cast<Picture>(built);
    for (const Node& node : picture->nodes) {
        if (node.kind == Kind::Characters && node.parent < picture->nodes.size() &&
            picture->nodes[node.parent].kind != Kind::Style) {
            // The count is in bytes of UTF-8, so an accented letter such as é adds 2.
            picture->characters += node.text.size();
        }
    }
    // A first guess at the length, to spare regrowing; the result may be shorter or longer.
    picture->text.reserve(bytes.size());
    writeNode(*picture, 0, picture->text);
    // Writing out can lengthen a text that was within the limit: a double quote in an attribute
    // takes six characters once it is escaped. The limit is therefore applied a second time.
    if (picture->text.size() > limits::kPictureTextBytes) {
        return {nullptr, "the SVG written out is larger than " +
                             std::to_string(limits::kPictureTextBytes / limits::kMiB) + " MiB"};
    }
    return {std::move(picture), {}};
}

}  // namespace

// The reverse of the lookup in Builder::node, over the same table, so an element is written under
// the name it was found by. A new Kind needs an entry in kKinds: without one its elements are
// never recognised, and its name here is "?". The name "#text" cannot clash with an element, as
// XML names have no #.
std::string_view kindName(Kind kind) {
    if (kind == Kind::Characters) {
        return "#text";
    }
    for (const auto& [name, k] : kKinds) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

std::string ProfileResult::message() const {
    if (line == 0) {
        return fault;
    }
    return std::to_string(line) + ":" + std::to_string(column) + ": " + fault;
}

// Standard exceptions end here and become faults without a position, so callers have one kind of
// failure to handle. bad_alloc has to be caught first: it derives from std::exception, and the
// general handler would otherwise take it.
ProfileResult profilePicture(std::string_view bytes) {
    try {
        return profile(bytes);
    } catch (const std::bad_alloc&) {
        return {nullptr, "out of memory reading the SVG"};
    } catch (const std::exception& error) {
        return {nullptr, std::string("cannot read the SVG: ") + error.what()};
    }
}

}  // namespace reel::svg
