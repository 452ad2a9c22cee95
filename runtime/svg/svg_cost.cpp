#include "runtime/svg/svg_cost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/movie/movie_limits.h"
#include "runtime/svg/svg_values.h"

namespace reel::svg {

namespace {

// What each thing costs on one core of the reference machine, in nanoseconds, measured there
// drawing pictures made of one feature each at 2048 x 1536 (bench/picture_cost_bench.cpp
// compares these with drawing), and rounded up. Per pixel: of the canvas, of an element's box
// or of a filter's region, as each says.
namespace ns {
// On top of every count: the measurements were taken on a machine busy with other work, and a
// drawing's own time varies by a fifth from run to run there.
constexpr double kMargin = 1.25;
constexpr double kParseElement = 4000;  // each element of the text, when it is read
constexpr double kParseByte = 3;        // each byte of the text
constexpr double kRuleMatch = 200;      // each style rule, for each element it may apply to
constexpr double kElement = 3000;       // each element drawn
constexpr double kPiece = 500;          // each piece of a path (a line or a curve) filled
constexpr double kStrokePiece = 2500;   // each piece stroked
constexpr double kDash = 200;           // each dash of a dashed stroke
constexpr double kEdgeRow = 15;         // each edge of an outline, for each pixel row it spans
constexpr double kEdgeRowSquared = 12;  // each pair of edges that share a pixel row
constexpr double kEdgeStart = 1.5;      // each edge, for each edge already in the row it starts in
constexpr double kFillPixel = 0.4;      // filled or stroked with a colour or a linear gradient
constexpr double kRadialPixel = 9;      // with a radial gradient
constexpr double kPatternPixel = 1.2;   // with a pattern (its tile is drawn besides, each time)
constexpr double kCharacter = 20000;    // each character of a text, laid out and drawn
constexpr double kChunkSquared = 16;    // the square of a text's characters (one layout)
constexpr double kGlyphPixel = 0.6;
constexpr double kImageDecodePixel = 14;  // each pixel of an embedded image, once
constexpr double kImageDrawPixel = 22;    // each pixel an image covers
constexpr double kImage = 100000;         // each image drawn, besides its pixels
constexpr double kLayerCanvas = 0.5;      // opacity, blending, isolation: per pixel of the canvas
constexpr double kLayerContent = 4;       // ... and of what the layer holds
constexpr double kMaskCanvas = 10;
constexpr double kMaskContent = 3.5;
constexpr double kClipElement = 10000;
constexpr double kClipPixel = 0.6;
constexpr double kFilterCanvas = 4;  // each element filtered, per pixel of the canvas
constexpr double kMarker = 20000;    // each marker drawn, besides what it holds
}  // namespace ns

// Per pixel of a filter's region, each primitive; feMorphology per pixel of its kernel too,
// feTurbulence per octave too.
double primitiveCost(Kind kind) {
    switch (kind) {
        case Kind::FeGaussianBlur:
            return 90;
        case Kind::FeOffset:
        case Kind::FeFlood:
            return 5;
        case Kind::FeMerge:
            return 12;
        case Kind::FeMergeNode:
            return 18;
        case Kind::FeColorMatrix:
        case Kind::FeComposite:
        case Kind::FeBlend:
            return 45;
        case Kind::FeComponentTransfer:
            return 55;
        case Kind::FeDiffuseLighting:
            return 60;
        case Kind::FeSpecularLighting:
            return 90;
        case Kind::FeDisplacementMap:
            return 520;
        case Kind::FeMorphology:
            return 7;  // per pixel of the kernel
        case Kind::FeTurbulence:
            return 40;  // and as much again per octave
        default:
            return 0;  // lights and transfer functions: part of their primitive
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Box {
    double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;

    bool empty() const { return !(x1 > x0 && y1 > y0); }
    double width() const { return empty() ? 0 : x1 - x0; }
    double height() const { return empty() ? 0 : y1 - y0; }
    double area() const { return width() * height(); }
    void add(const Box& other) {
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
    Box grown(double by) const { return empty() ? *this : Box{x0 - by, y0 - by, x1 + by, y1 + by}; }
    Box within(double width, double height) const {
        Box out{std::max(x0, 0.0), std::max(y0, 0.0), std::min(x1, width), std::min(y1, height)};
        return out.empty() ? Box{} : out;
    }
};

Box mapped(const Matrix& m, double x0, double y0, double x1, double y1) {
    if (!(x1 >= x0 && y1 >= y0)) {
        return {};
    }
    const Rect r = m.map(Rect{x0, y0, x1 - x0, y1 - y0});
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height)) {
        return {-1e12, -1e12, 1e12, 1e12};
    }
    return {r.x, r.y, r.x + r.width, r.y + r.height};
}

// How much a transform enlarges lengths, at most.
double stretch(const Matrix& m) {
    return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
}

// How a shape is painted, from the cheapest to the dearest; patterns by their elements.
struct Paint {
    enum Level : uint8_t { None, Solid, Radial, Pattern } level = None;
    std::vector<uint32_t> patterns;

    void add(const Paint& other) {
        level = std::max(level, other.level);
        for (const uint32_t p : other.patterns) {
            if (std::find(patterns.begin(), patterns.end(), p) == patterns.end()) {
                patterns.push_back(p);
            }
        }
    }
};

// What an element takes from its parent.
struct Inherited {
    Paint fill{Paint::Solid, {}};
    Paint stroke;
    double strokeWidth = 1;
    double dashPeriod = 0;  // 0: no dashes
    double fontSize = 16;
    std::vector<uint32_t> markers;
};

struct Context {
    Matrix ctm;  // user units to pixels
    double viewportWidth = 0, viewportHeight = 0;
    double surfaceWidth = 0, surfaceHeight = 0;  // what drawing goes onto: canvas or a tile
    Inherited style;
};

// One filter effect: a <filter> element, or a CSS filter function.
struct FilterUse {
    uint32_t filter = 0;  // the element; 0 for a function
    std::string function;
    double radius = 0;  // a function's blur, in user units
};

// What an element asks of its drawing, read from its attributes, the rules that may apply to it
// and its style (see resolve).
struct Own {
    bool layer = false;
    std::vector<FilterUse> filters;
    std::vector<uint32_t> masks, clips;
    Inherited style;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

class Walker {
  public:
    Walker(const Picture& picture, double width, double height)
        : m_picture(picture),
          m_width(width),
          m_height(height),
          m_decoded(picture.nodes.size(), false) {}

    PictureCost run() {
        const double canvas = m_width * m_height;
        m_cost.drawBytes = bytes(canvas);
        reading();
        if (canvas > 0) {
            Context root;
            root.surfaceWidth = m_width;
            root.surfaceHeight = m_height;
            // The picture fitted into the canvas: the larger of the two scales, so that a
            // picture that overflows its box (preserveAspectRatio "slice") is not undercounted.
            const double width = m_picture.hasViewBox ? m_picture.viewBox[2] : m_picture.width;
            const double height = m_picture.hasViewBox ? m_picture.viewBox[3] : m_picture.height;
            const double scale =
                width > 0 && height > 0 ? std::max(m_width / width, m_height / height) : 1;
            root.ctm = Matrix{scale, 0, 0, scale, 0, 0};
            if (m_picture.hasViewBox) {
                root.ctm =
                    root.ctm * Matrix{1, 0, 0, 1, -m_picture.viewBox[0], -m_picture.viewBox[1]};
            }
            root.viewportWidth = width;
            root.viewportHeight = height;
            draw(0, root);
        }
        return m_cost;
    }

  private:
    static uint64_t bytes(double pixels) {
        const double value = std::ceil(pixels) * 4;
        return value >= 1e18 ? uint64_t{1} << 60 : static_cast<uint64_t>(value);
    }

    // What is drawn inside a pattern's tile, a clip path or a mask counts as the pattern's,
    // the clip's or the mask's.
    void spend(CostPart part, double nanoseconds) {
        m_cost.seconds[static_cast<size_t>(m_into.value_or(part))] +=
            nanoseconds * ns::kMargin * 1e-9;
    }

    // Counts what runs in `part` until it is destroyed.
    struct Into {
        Into(Walker& walker, CostPart part) : m_walker(walker), m_before(walker.m_into) {
            if (!m_before) {
                walker.m_into = part;
            }
        }
        ~Into() { m_walker.m_into = m_before; }
        Walker& m_walker;
        std::optional<CostPart> m_before;
    };

    bool failed() const { return !m_cost.fault.empty(); }

    // Reading the text and matching its style rules, and what the parsed picture holds.
    void reading() {
        const Picture& p = m_picture;
        double matches = 0;
        for (const std::vector<uint32_t>& rules : p.rulesOf) {
            matches += static_cast<double>(rules.size());
        }
        // Each element is tried against every rule, whether it matches or not.
        matches += static_cast<double>(p.elements) * static_cast<double>(p.rules.size()) / 4;
        spend(CostPart::Reading, static_cast<double>(p.elements) * ns::kParseElement +
                                     static_cast<double>(p.sourceBytes) * ns::kParseByte +
                                     matches * ns::kRuleMatch);
        constexpr double kBytesPerElement = 3000;
        m_cost.heldBytes =
            static_cast<uint64_t>(static_cast<double>(p.elements) * kBytesPerElement) +
            4 * static_cast<uint64_t>(p.sourceBytes) + 4 * p.imagePixels;
    }

    // The values an element gives `property`: `certain` from its attributes and style, `maybe`
    // from style rules that may apply to it.
    void values(uint32_t index, std::string_view property, std::vector<std::string_view>& certain,
                std::vector<std::string_view>& maybe) const {
        certain.clear();
        maybe.clear();
        const Node& node = m_picture.nodes[index];
        std::string_view attribute, style;
        for (const Attribute& a : node.attributes) {
            if (a.name == property) {
                attribute = a.value;
            }
        }
        for (const CssDeclaration& d : node.style) {
            if (d.name == property) {
                style = d.value;
            }
        }
        if (!style.empty()) {
            certain.push_back(style);
        } else if (!attribute.empty()) {
            certain.push_back(attribute);
        }
        if (index < m_picture.rulesOf.size()) {
            for (const uint32_t r : m_picture.rulesOf[index]) {
                for (const CssDeclaration& d : m_picture.rules[r].declarations) {
                    if (d.name == property) {
                        maybe.push_back(d.value);
                    }
                }
            }
        }
        if (!maybe.empty()) {
            certain.insert(certain.end(), maybe.begin(), maybe.end());
            if (!style.empty() && !attribute.empty()) {
                certain.push_back(attribute);
            }
        }
    }

    // The element a url() refers to, when the picture has it and it is of `kind` (any kind
    // when none is given): a reference to anything else is drawn as though it were not there.
    std::optional<uint32_t> target(std::string_view value,
                                   std::optional<Kind> kind = std::nullopt) const {
        std::string outside;
        const std::string id = referenceOf(value, true, outside);
        auto it = m_picture.ids.find(id);
        if (it == m_picture.ids.end() || (kind && m_picture.nodes[it->second].kind != *kind)) {
            return std::nullopt;
        }
        return it->second;
    }

    Paint paintOf(std::string_view value) const {
        value = trimmed(value);
        if (value == "none") {
            return {};
        }
        if (value.starts_with("url(")) {
            if (const std::optional<uint32_t> node = target(value)) {
                switch (m_picture.nodes[*node].kind) {
                    case Kind::RadialGradient:
                        return {Paint::Radial, {}};
                    case Kind::Pattern:
                        return {Paint::Pattern, {*node}};
                    default:
                        break;
                }
            }
        }
        return {Paint::Solid, {}};
    }

    double lengthOf(std::string_view value, double fontSize, double percentOf,
                    double otherwise) const {
        const std::optional<Length> length = readLength(value);
        if (!length) {
            return otherwise;
        }
        const double user = userUnits(*length, {fontSize, percentOf});
        return std::isfinite(user) ? std::fabs(user) : otherwise;
    }

    Own resolve(uint32_t index, const Context& parent) const {
        Own own;
        own.style = inheritedStyle(index, parent);
        notInherited(index, own);
        return own;
    }

    // The style the element draws with and hands on: the parent's, with the element's own values.
    Inherited inheritedStyle(uint32_t index, const Context& parent) const {
        Inherited style = parent.style;
        const double diagonal =
            std::hypot(parent.viewportWidth, parent.viewportHeight) / std::sqrt(2.0);
        // The values that may apply to a property. When style rules may apply, every value and
        // the parent's are counted (the dearest wins), else the element's own one.
        std::vector<std::string_view> given, maybe;
        auto read = [&](std::string_view property) {
            values(index, property, given, maybe);
            return !given.empty();
        };
        if (read("font-size")) {
            double largest = maybe.empty() ? 0 : parent.style.fontSize;
            for (const std::string_view v : given) {
                largest = std::max(largest, fontSizeOf(v, parent.style.fontSize));
            }
            style.fontSize = largest;
        }
        if (read("font")) {
            style.fontSize = kInfinity;  // the shorthand's size is not read here
        }
        for (const bool fill : {true, false}) {
            Paint& paint = fill ? style.fill : style.stroke;
            if (read(fill ? "fill" : "stroke")) {
                Paint resolved = maybe.empty() ? Paint{} : paint;
                for (const std::string_view v : given) {
                    resolved.add(paintOf(v));
                }
                paint = resolved;
            }
        }
        if (read("stroke-width")) {
            double width = maybe.empty() ? 0 : parent.style.strokeWidth;
            for (const std::string_view v : given) {
                width = std::max(width, lengthOf(v, style.fontSize, diagonal, 1));
            }
            style.strokeWidth = width;
        }
        if (read("stroke-dasharray")) {
            double shortest = maybe.empty() ? kInfinity : parent.style.dashPeriod;
            if (shortest == 0) {
                shortest = kInfinity;
            }
            for (const std::string_view v : given) {
                const double period = dashPeriodOf(v, style.fontSize, diagonal);
                if (period > 0) {
                    shortest = std::min(shortest, period);
                }
            }
            style.dashPeriod = shortest < kInfinity ? shortest : 0;
        }
        for (const char* property : {"marker", "marker-start", "marker-mid", "marker-end"}) {
            if (read(property)) {
                for (const std::string_view v : given) {
                    const std::optional<uint32_t> node = target(v, Kind::Marker);
                    if (node && std::find(style.markers.begin(), style.markers.end(), *node) ==
                                    style.markers.end()) {
                        style.markers.push_back(*node);
                    }
                }
            }
        }
        return style;
    }

    // What the element asks of its drawing alone, not handed on: a layer of its own, masks,
    // clips and filters.
    void notInherited(uint32_t index, Own& own) const {
        std::vector<std::string_view> given, maybe;
        auto read = [&](std::string_view property) {
            values(index, property, given, maybe);
            return !given.empty();
        };
        if (read("opacity")) {
            for (const std::string_view v : given) {
                const std::optional<Length> opacity = readLength(v);
                const double value = !opacity                         ? 0
                                     : opacity->unit == Unit::Percent ? opacity->value / 100
                                                                      : opacity->value;
                own.layer = own.layer || !(value >= 1);
            }
        }
        if (read("mix-blend-mode")) {
            for (const std::string_view v : given) {
                own.layer = own.layer || trimmed(v) != "normal";
            }
        }
        if (read("isolation")) {
            for (const std::string_view v : given) {
                own.layer = own.layer || trimmed(v) == "isolate";
            }
        }
        for (const char* property : {"mask", "clip-path"}) {
            if (read(property)) {
                for (const std::string_view v : given) {
                    const bool mask = property[0] == 'm';
                    if (const std::optional<uint32_t> node =
                            target(v, mask ? Kind::Mask : Kind::ClipPath)) {
                        (mask ? own.masks : own.clips).push_back(*node);
                    }
                }
            }
        }
        if (read("filter")) {
            for (const std::string_view v : given) {
                filtersOf(v, own.filters);
            }
        }
    }

    double fontSizeOf(std::string_view value, double parent) const {
        static constexpr std::pair<std::string_view, double> kKeywords[] = {
            {"xx-small", 9}, {"x-small", 10}, {"small", 13},    {"medium", 16},
            {"large", 18},   {"x-large", 24}, {"xx-large", 32}, {"xxx-large", 48}};
        value = trimmed(value);
        for (const auto& [word, size] : kKeywords) {
            if (value == word) {
                return size;
            }
        }
        if (value == "larger") {
            return parent * 1.2;
        }
        if (value == "smaller") {
            return parent;
        }
        return lengthOf(value, parent, parent, parent);
    }

    double dashPeriodOf(std::string_view value, double fontSize, double diagonal) const {
        if (trimmed(value) == "none") {
            return 0;
        }
        std::string list(value);
        std::replace(list.begin(), list.end(), ',', ' ');
        double period = 0;
        size_t at = 0;
        while (at < list.size()) {
            const size_t end = std::min(list.find(' ', at), list.size());
            if (end > at) {
                period +=
                    lengthOf(std::string_view(list).substr(at, end - at), fontSize, diagonal, 0);
            }
            at = end + 1;
        }
        return period;
    }

    void filtersOf(std::string_view value, std::vector<FilterUse>& out) const {
        size_t at = 0;
        while (at < value.size()) {
            const size_t open = value.find('(', at);
            const size_t close = open == std::string_view::npos ? open : value.find(')', open);
            if (close == std::string_view::npos) {
                return;
            }
            const std::string_view name = trimmed(value.substr(at, open - at));
            if (name == "url") {
                if (const std::optional<uint32_t> node =
                        target(value.substr(at, close + 1 - at), Kind::Filter)) {
                    out.push_back({*node, {}, 0});
                }
            } else {
                FilterUse use;
                use.function = std::string(name);
                // The blur of blur() and drop-shadow(): its largest length.
                std::string args(value.substr(open + 1, close - open - 1));
                std::replace(args.begin(), args.end(), ',', ' ');
                size_t from = 0;
                while (from < args.size()) {
                    const size_t end = std::min(args.find(' ', from), args.size());
                    if (const std::optional<Length> length =
                            readLength(std::string_view(args).substr(from, end - from))) {
                        use.radius = std::max(use.radius, std::fabs(userUnits(*length, {})));
                    }
                    from = end + 1;
                }
                out.push_back(std::move(use));
            }
            at = close + 1;
        }
    }

    // Follows a reference to `node`, unless that leads back to itself or too far.
    bool enter(uint32_t node) {
        if (std::find(m_following.begin(), m_following.end(), node) != m_following.end()) {
            std::string chain;
            bool inLoop = false;
            for (const uint32_t n : m_following) {
                inLoop = inLoop || n == node;
                if (inLoop) {
                    chain += name(n) + " > ";
                }
            }
            fail("the picture refers to itself: " + chain + name(node));
            return false;
        }
        if (m_following.size() >= kMaxFollowed) {
            fail("the picture follows more than " + std::to_string(kMaxFollowed) +
                 " references in one chain");
            return false;
        }
        m_following.push_back(node);
        return true;
    }
    void leave() { m_following.pop_back(); }

    std::string name(uint32_t node) const {
        const std::string* id = m_picture.nodes[node].attribute("id");
        return id ? "'#" + *id + "'"
                  : "<" + std::string(kindName(m_picture.nodes[node].kind)) + ">";
    }

    void fail(std::string fault) {
        if (m_cost.fault.empty()) {
            m_cost.fault = std::move(fault);
        }
    }

    bool counted() {
        if (++m_cost.instances > limits::kPictureInstances) {
            fail(
                "the picture draws more than " + std::to_string(limits::kPictureInstances) +
                " elements, counting each element as often as <use>, patterns and markers draw it");
            return false;
        }
        return true;
    }

    double number(uint32_t node, std::string_view name, double otherwise, double fontSize = 16,
                  double percentOf = 0) const {
        const std::string* value = m_picture.nodes[node].attribute(name);
        if (!value) {
            return otherwise;
        }
        const std::optional<Length> length = readLength(*value);
        if (!length) {
            return otherwise;
        }
        const double user = userUnits(*length, {fontSize, percentOf});
        return std::isfinite(user) ? user : otherwise;
    }

    // A viewBox and preserveAspectRatio placing `node`'s content into width x height: the
    // larger scale, as for the root.
    Matrix viewBoxTransform(uint32_t node, double width, double height) const {
        const std::string* box = m_picture.nodes[node].attribute("viewBox");
        if (!box) {
            return {};
        }
        const std::optional<std::vector<double>> numbers = readNumbers(*box);
        if (!numbers || numbers->size() != 4 || !((*numbers)[2] > 0) || !((*numbers)[3] > 0)) {
            return {};
        }
        const double scale = std::max(width / (*numbers)[2], height / (*numbers)[3]);
        return Matrix{scale, 0, 0, scale, 0, 0} *
               Matrix{1, 0, 0, 1, -(*numbers)[0], -(*numbers)[1]};
    }

    Matrix transformOf(uint32_t node, const char* attribute = "transform") const {
        const std::string* value = m_picture.nodes[node].attribute(attribute);
        if (!value) {
            return {};
        }
        return readTransform(*value).value_or(Matrix{});
    }

    // Draws what `node` holds.
    Box children(uint32_t node, const Context& context) {
        Box drawn;
        for (const uint32_t child : m_picture.nodes[node].children) {
            if (failed()) {
                break;
            }
            drawn.add(draw(child, context));
        }
        return drawn;
    }

    // Draws one element where `context` puts it; the pixels it covers, on its surface.
    Box draw(uint32_t index, const Context& parent) {
        const Node& node = m_picture.nodes[index];
        switch (node.kind) {
            case Kind::Characters:
            case Kind::Defs:
            case Kind::Symbol:
            case Kind::LinearGradient:
            case Kind::RadialGradient:
            case Kind::Stop:
            case Kind::Pattern:
            case Kind::ClipPath:
            case Kind::Mask:
            case Kind::Marker:
            case Kind::Style:
            case Kind::Filter:
                return {};  // drawn only where something refers to it
            default:
                break;
        }
        if (kindName(node.kind).starts_with("fe") || !counted()) {
            return {};
        }
        spend(CostPart::Elements, ns::kElement);
        Own own = resolve(index, parent);
        Context context = parent;
        context.style = own.style;
        context.ctm = parent.ctm * transformOf(index);

        const bool layer = own.layer || !own.filters.empty() || !own.masks.empty();
        const double surface = context.surfaceWidth * context.surfaceHeight;
        if (layer) {
            m_stack += bytes(surface);
            m_cost.drawBytes = std::max(m_cost.drawBytes, m_stack + bytes(surface));
        }
        Box drawn = content(index, context);
        const Box visible = drawn.within(context.surfaceWidth, context.surfaceHeight);
        if (layer) {
            spend(CostPart::Layers,
                  ns::kLayerCanvas * surface + ns::kLayerContent * visible.area());
        }
        for (const FilterUse& f : own.filters) {
            drawn = filter(f, drawn, context);
        }
        for (const uint32_t clip : own.clips) {
            clipPath(clip, drawn, context);
        }
        for (const uint32_t mask : own.masks) {
            maskOf(mask, drawn, context);
        }
        if (layer) {
            m_stack -= bytes(surface);
        }
        return drawn;
    }

    Box content(uint32_t index, Context& context) {
        const Node& node = m_picture.nodes[index];
        const double fontSize = context.style.fontSize;
        switch (node.kind) {
            case Kind::Svg: {
                if (index != 0) {
                    const double x = number(index, "x", 0, fontSize, context.viewportWidth);
                    const double y = number(index, "y", 0, fontSize, context.viewportHeight);
                    const double w = number(index, "width", context.viewportWidth, fontSize,
                                            context.viewportWidth);
                    const double h = number(index, "height", context.viewportHeight, fontSize,
                                            context.viewportHeight);
                    context.ctm =
                        context.ctm * Matrix{1, 0, 0, 1, x, y} * viewBoxTransform(index, w, h);
                    context.viewportWidth = w;
                    context.viewportHeight = h;
                }
                return children(index, context);
            }
            case Kind::G:
            case Kind::Switch:
                return children(index, context);
            case Kind::Use:
                return use(index, context);
            case Kind::Text:
                return text(index, context);
            case Kind::Tspan:
                return {};  // counted with its text
            case Kind::Image:
                return image(index, context);
            default:
                return shape(index, context);
        }
    }

    Box use(uint32_t index, Context& context) {
        const std::string* href = m_picture.nodes[index].attribute("href");
        if (!href) {
            return {};
        }
        std::string outside;
        auto it = m_picture.ids.find(referenceOf(*href, false, outside));
        if (it == m_picture.ids.end() || !enter(it->second)) {
            return {};
        }
        const double fontSize = context.style.fontSize;
        const double x = number(index, "x", 0, fontSize, context.viewportWidth);
        const double y = number(index, "y", 0, fontSize, context.viewportHeight);
        context.ctm = context.ctm * Matrix{1, 0, 0, 1, x, y};
        Box drawn;
        const uint32_t target = it->second;
        const Kind kind = m_picture.nodes[target].kind;
        if (kind == Kind::Symbol || kind == Kind::Svg) {
            const double w = number(index, "width", number(target, "width", context.viewportWidth),
                                    fontSize, context.viewportWidth);
            const double h =
                number(index, "height", number(target, "height", context.viewportHeight), fontSize,
                       context.viewportHeight);
            Context inner = context;
            inner.ctm = context.ctm * viewBoxTransform(target, w, h);
            inner.viewportWidth = w;
            inner.viewportHeight = h;
            if (counted()) {
                spend(CostPart::Elements, ns::kElement);
                drawn = children(target, inner);
            }
        } else {
            drawn = draw(target, context);
        }
        leave();
        return drawn;
    }

    // Every character of a text and its spans, laid out as one.
    Box text(uint32_t index, const Context& context) {
        double characters = 0;
        double fontSize = context.style.fontSize;
        bool placed = false;  // spans or glyphs with positions of their own
        std::vector<uint32_t> open{index};
        while (!open.empty()) {
            const uint32_t at = open.back();
            open.pop_back();
            const Node& node = m_picture.nodes[at];
            if (node.kind == Kind::Characters) {
                characters += static_cast<double>(node.text.size());
                continue;
            }
            if (at != index) {
                if (!counted()) {
                    return {};
                }
                spend(CostPart::Elements, ns::kElement);
                Context spanContext = context;
                fontSize = std::max(fontSize, resolve(at, spanContext).style.fontSize);
            }
            for (const char* name : {"x", "y", "dx", "dy", "rotate"}) {
                const std::string* value = node.attribute(name);
                if (value && (at != index || value->find_first_of(" ,") != std::string::npos)) {
                    placed = true;
                }
            }
            open.insert(open.end(), node.children.begin(), node.children.end());
        }
        spend(CostPart::Text,
              characters * ns::kCharacter + characters * characters * ns::kChunkSquared);
        if (characters == 0) {
            return {};
        }
        const double x = number(index, "x", 0, fontSize, context.viewportWidth);
        const double y = number(index, "y", 0, fontSize, context.viewportHeight);
        const double reach = std::isfinite(fontSize) ? 2 * fontSize : 1e12;
        Box box = placed || !std::isfinite(fontSize)
                      ? Box{-1e12, -1e12, 1e12, 1e12}
                      : mapped(context.ctm, x - characters * reach, y - reach,
                               x + characters * reach, y + reach);
        const double glyphs = std::isfinite(fontSize)
                                  ? characters * std::pow(reach * stretch(context.ctm), 2)
                                  : kInfinity;
        const Box visible = box.within(context.surfaceWidth, context.surfaceHeight);
        const double painted =
            (context.style.fill.level != Paint::None) + (context.style.stroke.level != Paint::None);
        spend(CostPart::Text, std::min(glyphs, visible.area()) * ns::kGlyphPixel * painted);
        paintServers(context.style.fill, visible, context);
        paintServers(context.style.stroke, visible, context);
        return box;
    }

    Box image(uint32_t index, const Context& context) {
        const Node& node = m_picture.nodes[index];
        const double fontSize = context.style.fontSize;
        const double x = number(index, "x", 0, fontSize, context.viewportWidth);
        const double y = number(index, "y", 0, fontSize, context.viewportHeight);
        const double w = number(index, "width", 0, fontSize, context.viewportWidth);
        const double h = number(index, "height", 0, fontSize, context.viewportHeight);
        if (!m_decoded[index]) {
            m_decoded[index] = true;
            spend(CostPart::Images, static_cast<double>(node.imagePixels) * ns::kImageDecodePixel);
        }
        // Without a size of its own an image takes the size of what it embeds.
        const double side = std::sqrt(static_cast<double>(node.imagePixels));
        const Box box = mapped(context.ctm, x, y, x + (w > 0 ? w : side), y + (h > 0 ? h : side));
        spend(CostPart::Images,
              ns::kImage + box.within(context.surfaceWidth, context.surfaceHeight).area() *
                               ns::kImageDrawPixel);
        return box;
    }

    // Rectangles, circles, ellipses, lines, polylines, polygons and paths.
    Box shape(uint32_t index, const Context& context) {
        const Node& node = m_picture.nodes[index];
        bool overflow = false;
        const size_t budget =
            limits::kPicturePathPieces - std::min(m_pieces, limits::kPicturePathPieces);
        const PathData path = shapePath(index, context, budget, overflow);
        if (overflow) {
            fail("the picture's paths have more than " +
                 std::to_string(limits::kPicturePathPieces) + " pieces (lines and curves)");
            return {};
        }
        m_pieces += path.pieces.size();
        if (path.vertices == 0) {
            return {};
        }
        return outline(path, node.kind == Kind::Line || node.kind == Kind::Polyline, context);
    }

    // The outline of a shape element as pieces, at most `budget` of them (`overflow`: more).
    PathData shapePath(uint32_t index, const Context& context, size_t budget,
                       bool& overflow) const {
        const Node& node = m_picture.nodes[index];
        const double fontSize = context.style.fontSize;
        const double vw = context.viewportWidth, vh = context.viewportHeight;
        const double diagonal = std::hypot(vw, vh) / std::sqrt(2.0);
        PathData path;
        switch (node.kind) {
            case Kind::Rect: {
                const double x = number(index, "x", 0, fontSize, vw);
                const double y = number(index, "y", 0, fontSize, vh);
                const double w = number(index, "width", 0, fontSize, vw);
                const double h = number(index, "height", 0, fontSize, vh);
                if (w > 0 && h > 0) {
                    path = quarters(x, y, x + w, y + h);
                }
                break;
            }
            case Kind::Circle:
            case Kind::Ellipse: {
                const double cx = number(index, "cx", 0, fontSize, vw);
                const double cy = number(index, "cy", 0, fontSize, vh);
                const bool circle = node.kind == Kind::Circle;
                const double rx = std::fabs(
                    number(index, circle ? "r" : "rx", 0, fontSize, circle ? diagonal : vw));
                const double ry = circle ? rx : std::fabs(number(index, "ry", rx, fontSize, vh));
                if (rx > 0 && ry > 0) {
                    path = quarters(cx - rx, cy - ry, cx + rx, cy + ry);
                }
                break;
            }
            case Kind::Line: {
                const double x1 = number(index, "x1", 0, fontSize, vw),
                             y1 = number(index, "y1", 0, fontSize, vh);
                const double x2 = number(index, "x2", 0, fontSize, vw),
                             y2 = number(index, "y2", 0, fontSize, vh);
                path.pieces.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                                       std::max(y1, y2), 1, std::hypot(x2 - x1, y2 - y1)});
                path.vertices = 2;
                path.subpaths = 1;
                path.minX = std::min(x1, x2), path.maxX = std::max(x1, x2);
                path.minY = std::min(y1, y2), path.maxY = std::max(y1, y2);
                break;
            }
            case Kind::Polyline:
            case Kind::Polygon:
                if (const std::string* points = node.attribute("points")) {
                    path = readPoints(*points, node.kind == Kind::Polygon, budget, overflow);
                }
                break;
            case Kind::Path:
                if (const std::string* d = node.attribute("d")) {
                    path = readPathData(*d, budget, overflow);
                }
                break;
            default:
                break;
        }
        return path;
    }

    // A rectangle's or an ellipse's outline as four pieces, its quarters: each row of its box
    // crosses two of them.
    static PathData quarters(double x0, double y0, double x1, double y1) {
        PathData out;
        if (!(x1 > x0) || !(y1 > y0)) {
            return out;
        }
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const double quarter = (x1 - x0 + y1 - y0) / 2;
        out.pieces = {{x0, y0, cx, cy, 1, quarter},
                      {cx, y0, x1, cy, 1, quarter},
                      {x0, cy, cx, y1, 1, quarter},
                      {cx, cy, x1, y1, 1, quarter}};
        out.vertices = 5;
        out.subpaths = 1;
        out.minX = x0, out.minY = y0, out.maxX = x1, out.maxY = y1;
        return out;
    }

    // A path filled and stroked, with its markers.
    Box outline(const PathData& path, bool open, const Context& context) {
        const Inherited& style = context.style;
        const bool filled = style.fill.level != Paint::None && !open;
        const bool stroked = style.stroke.level != Paint::None;
        const double scale = stretch(context.ctm);
        // Half the stroke, and as much again for miters and square caps.
        const double halfStroke = stroked ? style.strokeWidth * scale : 0;
        const Box box = mapped(context.ctm, path.minX, path.minY, path.maxX, path.maxY);
        const Box strokeBox = box.grown(halfStroke);
        const double pieces = static_cast<double>(path.pieces.size());
        double dashes = 0;
        if (stroked && style.dashPeriod > 0) {
            double length = 0;
            for (const PathPiece& p : path.pieces) {
                length += p.length;
            }
            dashes = std::ceil(length / style.dashPeriod) * 2;
        }
        spend(CostPart::Paths, (filled ? pieces * ns::kPiece : 0) +
                                   (stroked ? pieces * ns::kStrokePiece + dashes * ns::kDash : 0));
        edges(path, context, filled ? 1 : 0, stroked ? 1 : 0, halfStroke, dashes);
        const Box filledArea = box.within(context.surfaceWidth, context.surfaceHeight);
        const Box strokedArea = strokeBox.within(context.surfaceWidth, context.surfaceHeight);
        if (filled) {
            fill(style.fill, filledArea, context);
        }
        if (stroked) {
            fill(style.stroke, strokedArea, context);
        }
        for (const uint32_t marker : style.markers) {
            markers(marker, static_cast<double>(path.vertices + path.subpaths), context);
        }
        return stroked ? strokeBox : box;
    }

    void fill(const Paint& paint, const Box& area, const Context& context) {
        if (m_outlinesOnly) {
            return;
        }
        const double perPixel = paint.level == Paint::Radial    ? ns::kRadialPixel
                                : paint.level == Paint::Pattern ? ns::kPatternPixel
                                                                : ns::kFillPixel;
        spend(CostPart::Fills, area.area() * perPixel);
        paintServers(paint, area, context);
    }

    // The scanlines an outline's edges cross: how many edges each pixel row holds, which the
    // rasteriser steps through, and the pairs of edges that may cross within a row, which it
    // sorts again. Edges that share no column of the canvas cannot cross: pairs are counted
    // within columns too. A stroke's outline counts once: its two sides never cross.
    void edges(const PathData& path, const Context& context, double fillWeight, double strokeWeight,
               double halfStroke, double dashes) {
        const double width = context.surfaceWidth, height = context.surfaceHeight;
        const size_t columns = path.pieces.size() > kColumn
                                   ? std::clamp<size_t>(static_cast<size_t>(width / kColumn), 1, 64)
                                   : 1;
        std::vector<std::vector<Event>> events(columns + 1);  // [columns]: the whole canvas
        for (const PathPiece& p : path.pieces) {
            const Box box = mapped(context.ctm, p.x0, p.y0, p.x1, p.y1).grown(halfStroke);
            const double weight = p.crossings * (fillWeight + strokeWeight);
            const double y0 = std::max(box.y0, 0.0);
            const double y1 = std::min(std::max(box.y1, box.y0 + 1), height);
            if (!(y1 > y0) || weight == 0) {
                continue;
            }
            events[columns].push_back({y0, weight});
            events[columns].push_back({y1, -weight});
            if (columns > 1) {
                const double step = width / static_cast<double>(columns);
                const auto first =
                    static_cast<size_t>(std::clamp(box.x0 / step, 0.0, columns - 1.0));
                const auto last =
                    static_cast<size_t>(std::clamp(box.x1 / step, 0.0, columns - 1.0));
                for (size_t c = first; c <= last; ++c) {
                    events[c].push_back({y0, weight});
                    events[c].push_back({y1, -weight});
                }
            }
        }
        double rows = 0, starts = 0;
        const double allPairs = sweep(events[columns], &rows, &starts);
        double columnPairs = 0;
        for (size_t c = 0; c < columns && columns > 1; ++c) {
            columnPairs += sweep(events[c], nullptr, nullptr);
        }
        // Pairs within columns bound those that may cross, not the rows' other work: eight
        // times as many, measured on outlines of dense rows that never cross.
        const double pairs = columns > 1 ? std::min(allPairs, 8 * columnPairs) : allPairs;
        // Dashes: each a short outline of its own, beside the others.
        rows += dashes * 2 * (2 * halfStroke + 1);
        spend(CostPart::Paths,
              rows * ns::kEdgeRow + pairs * ns::kEdgeRowSquared + starts * ns::kEdgeStart);
    }

    struct Event {
        double y;
        double weight;
    };

    // The square of the edges in each row, summed over the rows; `rows` the edges' rows, and
    // `starts` for each edge the edges already there where it starts (it is sorted in).
    static double sweep(std::vector<Event>& events, double* rows, double* starts) {
        std::sort(events.begin(), events.end(),
                  [](const Event& a, const Event& b) { return a.y < b.y; });
        double count = 0, edgeRows = 0, squares = 0, sortedIn = 0, y = 0;
        for (const Event& e : events) {
            const double span = e.y - y;
            edgeRows += count * span;
            squares += count * count * span;
            if (e.weight > 0) {
                sortedIn += e.weight * count;
            }
            count += e.weight;
            y = e.y;
        }
        if (rows) {
            *rows += edgeRows;
            *starts += sortedIn;
        }
        return squares;
    }

    // A pattern's tile drawn for the area it paints (each time it is used).
    void paintServers(const Paint& paint, const Box& area, const Context& context) {
        for (const uint32_t pattern : paint.patterns) {
            if (area.empty() || failed()) {
                continue;
            }
            patternTile(pattern, area, context);
        }
    }

    void patternTile(uint32_t pattern, const Box& area, const Context& context) {
        // The pattern whose attributes and content apply: along its href chain.
        uint32_t withContent = pattern, withSize = pattern;
        std::vector<uint32_t> chain;
        for (uint32_t at = pattern;;) {
            if (std::find(chain.begin(), chain.end(), at) != chain.end()) {
                fail("the picture refers to itself: pattern " + name(at) + " leads back to itself");
                return;
            }
            chain.push_back(at);
            const std::string* href = m_picture.nodes[at].attribute("href");
            if (!href) {
                break;
            }
            std::string outside;
            auto it = m_picture.ids.find(referenceOf(*href, false, outside));
            if (it == m_picture.ids.end() || m_picture.nodes[it->second].kind != Kind::Pattern) {
                break;
            }
            at = it->second;
            if (m_picture.nodes[withContent].children.empty()) {
                withContent = at;
            }
            if (!m_picture.nodes[withSize].attribute("width")) {
                withSize = at;
            }
        }
        if (!enter(pattern)) {
            return;
        }
        const std::string* units = m_picture.nodes[withSize].attribute("patternUnits");
        const bool userSpace = units && *units == "userSpaceOnUse";
        const double scale = stretch(context.ctm * transformOf(withSize, "patternTransform"));
        double w = number(withSize, "width", 0, 16, context.viewportWidth);
        double h = number(withSize, "height", 0, 16, context.viewportHeight);
        // In the bounding box's units: a fraction of the area painted, in pixels already.
        const double tileWidth = userSpace ? std::fabs(w) * scale : std::fabs(w) * area.width();
        const double tileHeight = userSpace ? std::fabs(h) * scale : std::fabs(h) * area.height();
        if (tileWidth > 0 && tileHeight > 0 && std::isfinite(tileWidth * tileHeight)) {
            // What the tile holds is drawn as onto the canvas: a layer, mask or filter in it
            // costs a canvas (measured: a blurred circle in a tile costs a whole canvas's blur).
            Context tile;
            tile.surfaceWidth = std::max(std::ceil(tileWidth), context.surfaceWidth);
            tile.surfaceHeight = std::max(std::ceil(tileHeight), context.surfaceHeight);
            tile.viewportWidth = w;
            tile.viewportHeight = h;
            tile.ctm = Matrix{scale, 0, 0, scale, 0, 0} * viewBoxTransform(withSize, w, h);
            const uint64_t tileBytes = bytes(tile.surfaceWidth * tile.surfaceHeight);
            m_stack += tileBytes;
            m_cost.drawBytes = std::max(m_cost.drawBytes, m_stack);
            Into into(*this, CostPart::Patterns);
            ++m_inPattern;
            children(withContent, tile);
            --m_inPattern;
            m_stack -= tileBytes;
        } else if (!std::isfinite(tileWidth * tileHeight)) {
            fail("a pattern's tile is too large to draw");
        }
        leave();
    }

    void markers(uint32_t marker, double count, const Context& context) {
        if (!enter(marker)) {
            return;
        }
        const std::string* units = m_picture.nodes[marker].attribute("markerUnits");
        const double unit = units && *units == "userSpaceOnUse" ? 1 : context.style.strokeWidth;
        const double w = number(marker, "markerWidth", 3) * unit;
        const double h = number(marker, "markerHeight", 3) * unit;
        const double scale = stretch(context.ctm);
        Context inner;
        inner.surfaceWidth = context.surfaceWidth;
        inner.surfaceHeight = context.surfaceHeight;
        inner.viewportWidth = w;
        inner.viewportHeight = h;
        // Turned as the path turns: placed upright here, at the origin.
        inner.ctm = Matrix{scale, 0, 0, scale, 0, 0} * viewBoxTransform(marker, w, h);
        if (!m_picture.nodes[marker].attribute("viewBox")) {
            inner.ctm = inner.ctm * Matrix{unit, 0, 0, unit, 0, 0};
        }
        // What one marker costs, then as many as the path has places for them.
        const PictureCost before = m_cost;
        children(marker, inner);
        if (!failed()) {
            const uint64_t each = m_cost.instances - before.instances;
            double one = 0;
            for (size_t part = 0; part < m_cost.seconds.size(); ++part) {
                one += m_cost.seconds[part] - before.seconds[part];
            }
            m_cost.seconds = before.seconds;
            m_cost.seconds[static_cast<size_t>(m_into.value_or(CostPart::Markers))] += one * count;
            spend(CostPart::Markers, ns::kMarker * count);
            m_cost.instances = before.instances;
            const double all = static_cast<double>(each) * count;
            if (all + static_cast<double>(m_cost.instances) >
                static_cast<double>(limits::kPictureInstances)) {
                fail("the picture draws more than " + std::to_string(limits::kPictureInstances) +
                     " elements, counting each marker it draws");
            } else {
                m_cost.instances += static_cast<uint64_t>(all);
            }
        }
        leave();
    }

    // A filter on what an element drew: its region, then each primitive over it.
    Box filter(const FilterUse& use, const Box& drawn, const Context& context) {
        const double surface = context.surfaceWidth * context.surfaceHeight;
        spend(CostPart::Filters, ns::kFilterCanvas * surface);
        const double scale = stretch(context.ctm);
        // Measured: a filter inside a pattern's tile works over the whole canvas, whatever it
        // filters.
        const Box canvas{0, 0, context.surfaceWidth, context.surfaceHeight};
        if (use.filter == 0) {
            return filterFunction(use, drawn, context, canvas);
        }
        if (!enter(use.filter)) {
            return drawn;
        }
        const uint32_t f = use.filter;
        Box region = filterRegion(f, drawn, context);
        if (m_inPattern) {
            region = canvas;
        }
        const double area = region.within(context.surfaceWidth, context.surfaceHeight).area();
        double perPixel = 0;
        double results = 0;
        for (const uint32_t child : m_picture.nodes[f].children) {
            const Node& primitive = m_picture.nodes[child];
            if (!counted()) {
                break;
            }
            results += 1;
            double cost = primitiveCost(primitive.kind);
            if (primitive.kind == Kind::FeMorphology) {
                const std::string* given = primitive.attribute("radius");
                const std::optional<std::vector<double>> radius =
                    given ? readNumbers(*given) : std::nullopt;
                const double rx = radius && !radius->empty() ? std::fabs((*radius)[0]) : 0;
                const double ry = radius && radius->size() > 1 ? std::fabs((*radius)[1]) : rx;
                cost *= (2 * std::ceil(rx * scale) + 1) * (2 * std::ceil(ry * scale) + 1);
            } else if (primitive.kind == Kind::FeTurbulence) {
                cost *= 1 + std::max(1.0, number(child, "numOctaves", 1));
            } else if (primitive.kind == Kind::FeMerge) {
                cost += static_cast<double>(primitive.children.size()) *
                        primitiveCost(Kind::FeMergeNode);
            }
            perPixel += cost;
        }
        spend(CostPart::Filters, area * perPixel);
        peak(surface, (results + 2) * area);
        leave();
        return region;
    }

    // A CSS filter function: its region is what it filters, grown by its blur.
    Box filterFunction(const FilterUse& use, const Box& drawn, const Context& context,
                       const Box& canvas) {
        const double surface = context.surfaceWidth * context.surfaceHeight;
        const double scale = stretch(context.ctm);
        const Box region = m_inPattern ? canvas
                                       : drawn.grown(3 * use.radius * scale +
                                                     0.1 * std::max(drawn.width(), drawn.height()));
        const double area = region.within(context.surfaceWidth, context.surfaceHeight).area();
        const double perPixel =
            use.function == "blur" ? primitiveCost(Kind::FeGaussianBlur)
            : use.function == "drop-shadow"
                ? primitiveCost(Kind::FeGaussianBlur) + 3 * primitiveCost(Kind::FeComposite)
                : primitiveCost(Kind::FeComponentTransfer);
        spend(CostPart::Filters, area * perPixel);
        peak(surface, 3 * area);
        return region;
    }

    // The region of the <filter> `f` over what it filters, `drawn`, in pixels.
    Box filterRegion(uint32_t f, const Box& drawn, const Context& context) const {
        const std::string* units = m_picture.nodes[f].attribute("filterUnits");
        Box region;
        if (units && *units == "userSpaceOnUse") {
            const double vw = context.viewportWidth, vh = context.viewportHeight;
            const double x = number(f, "x", -0.1 * vw, 16, vw),
                         y = number(f, "y", -0.1 * vh, 16, vh);
            const double w = number(f, "width", 1.2 * vw, 16, vw),
                         h = number(f, "height", 1.2 * vh, 16, vh);
            region = mapped(context.ctm, x, y, x + w, y + h);
        } else if (!drawn.empty()) {
            auto fraction = [&](const char* name, double otherwise) {
                const std::string* value = m_picture.nodes[f].attribute(name);
                const std::optional<Length> length = value ? readLength(*value) : std::nullopt;
                return !length                         ? otherwise
                       : length->unit == Unit::Percent ? length->value / 100
                                                       : length->value;
            };
            const double x = fraction("x", -0.1), y = fraction("y", -0.1);
            const double w = fraction("width", 1.2), h = fraction("height", 1.2);
            region = {drawn.x0 + x * drawn.width(), drawn.y0 + y * drawn.height(),
                      drawn.x0 + (x + std::fabs(w)) * drawn.width(),
                      drawn.y0 + (y + std::fabs(h)) * drawn.height()};
        }
        return region;
    }

    void peak(double surface, double pixels) {
        m_cost.drawBytes = std::max(m_cost.drawBytes, m_stack + bytes(surface) + bytes(pixels));
    }

    void clipPath(uint32_t clip, const Box& drawn, const Context& context) {
        if (!enter(clip)) {
            return;
        }
        spend(CostPart::Clips, ns::kClipElement);
        Context inner = context;
        inner.style = Inherited{};
        const std::string* units = m_picture.nodes[clip].attribute("clipPathUnits");
        if (units && *units == "objectBoundingBox") {
            inner.ctm = Matrix{drawn.width(), 0, 0, drawn.height(), drawn.x0, drawn.y0};
        }
        inner.ctm = inner.ctm * transformOf(clip);
        Into into(*this, CostPart::Clips);
        // A clip's shapes are outlines only: what they cost in pixels is what they clip.
        const bool outlines = m_outlinesOnly;
        m_outlinesOnly = true;
        Box area = children(clip, inner);
        m_outlinesOnly = outlines;
        Box clipped{std::max(area.x0, drawn.x0), std::max(area.y0, drawn.y0),
                    std::min(area.x1, drawn.x1), std::min(area.y1, drawn.y1)};
        spend(CostPart::Clips,
              clipped.within(context.surfaceWidth, context.surfaceHeight).area() * ns::kClipPixel);
        // Clip paths may be clipped in turn.
        Own own = resolve(clip, context);
        for (const uint32_t next : own.clips) {
            clipPath(next, drawn, context);
        }
        leave();
    }

    void maskOf(uint32_t mask, const Box& drawn, const Context& context) {
        if (!enter(mask)) {
            return;
        }
        const double surface = context.surfaceWidth * context.surfaceHeight;
        const Box visible = drawn.within(context.surfaceWidth, context.surfaceHeight);
        spend(CostPart::Masks, ns::kMaskCanvas * surface + ns::kMaskContent * visible.area());
        m_stack += 2 * bytes(surface);
        m_cost.drawBytes = std::max(m_cost.drawBytes, m_stack + bytes(surface));
        Context inner = context;
        inner.style = Inherited{};
        const std::string* units = m_picture.nodes[mask].attribute("maskContentUnits");
        if (units && *units == "objectBoundingBox") {
            inner.ctm = Matrix{drawn.width(), 0, 0, drawn.height(), drawn.x0, drawn.y0};
        }
        {
            Into into(*this, CostPart::Masks);
            children(mask, inner);
        }
        m_stack -= 2 * bytes(surface);
        leave();
    }

    static constexpr size_t kMaxFollowed = 16;
    static constexpr size_t kColumn = 64;  // pixels: the columns edges are counted in

    const Picture& m_picture;
    double m_width, m_height;
    PictureCost m_cost;
    std::vector<bool> m_decoded;
    std::vector<uint32_t> m_following;
    uint64_t m_stack = 0;  // the layers, masks and tiles being drawn into, besides the canvas
    size_t m_pieces = 0;
    std::optional<CostPart> m_into;
    bool m_outlinesOnly = false;  // inside a clip path
    int m_inPattern = 0;          // inside a pattern's tile: a filter there covers the canvas
};

}  // namespace

const char* costPartName(CostPart part) {
    static constexpr const char* kNames[] = {"reading its text",
                                             "its elements",
                                             "its paths' outlines",
                                             "filling and stroking",
                                             "its text",
                                             "its images",
                                             "its layers (opacity, blending)",
                                             "its masks",
                                             "its clip paths",
                                             "its filters",
                                             "its patterns",
                                             "its markers"};
    return kNames[static_cast<size_t>(part)];
}

double PictureCost::totalSeconds() const {
    double total = 0;
    for (const double s : seconds) {
        total += s;
    }
    return total;
}

CostPart PictureCost::largestPart() const {
    const auto it = std::max_element(seconds.begin(), seconds.end());
    return static_cast<CostPart>(it - seconds.begin());
}

PictureCost pictureCost(const Picture& picture, double width, double height) {
    return Walker(picture, width, height).run();
}

}  // namespace reel::svg
