/*
 * Parses attribute text into numbers, lengths, matrices, references and path pieces, going once
 * from left to right. The readers share a cursor `at`: numberAt moves it only past a number it
 * accepted, and skipSeparators moves it over the gap before the next value. Path data and point
 * lists both feed a PathBuilder, which holds the current point and gathers box, length and
 * crossings piece by piece. The number, length and transform readers give nullopt on a fault,
 * while the two path readers keep what came before it.
 */
#include "runtime/svg/svg_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "runtime/svg/svg_decimal.h"
#include "runtime/svg/svg_text.h"

namespace reel::svg {

namespace {

// A number at `at` as SVG writes them ("-1.5e3", ".5", "1." and "+2"), without a unit; the
// cursor after it. Numbers too large for a double read as infinite, which callers refuse.
bool numberAt(std::string_view text, size_t& at, double& out) {
    const size_t start = at;
    size_t i = at;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i, digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i, digits = true;
        }
    }
    // A digit is needed on at least one side of the point, so ".", "+" and "-." fail, and `at`
    // stays where it was.
    if (!digits) {
        return false;
    }
    // An 'e' belongs to the number only when digits follow it. In "2em" the 'm' stops this test,
    // so the value is 2 and "em" is left for readLength to take as the unit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) {
            ++e;
        }
        if (e < text.size() && text[e] >= '0' && text[e] <= '9') {
            while (e < text.size() && text[e] >= '0' && text[e] <= '9') {
                ++e;
            }
            i = e;
        }
    }
    out = decimalValue(text.substr(start, std::min<size_t>(i - start, 400)));
    at = i;
    return true;
}

// Takes at most one comma, with the white space on both sides of it. In "1,,2" the second comma
// stays, so the next numberAt fails. Finding no separator is no fault: "1-2" reads as 1 and -2.
void skipSeparators(std::string_view text, size_t& at) {
    while (at < text.size() && isCssSpace(text[at])) {
        ++at;
    }
    if (at < text.size() && text[at] == ',') {
        ++at;
        while (at < text.size() && isCssSpace(text[at])) {
            ++at;
        }
    }
}

}  // namespace

// Empty text gives an empty vector, not nullopt. Infinite values are passed on, so a caller that
// needs finite numbers must check them.
std::optional<std::vector<double>> readNumbers(std::string_view text) {
    std::vector<double> out;
    size_t at = 0;
    skipSeparators(text, at);
    while (at < text.size()) {
        double value = 0;
        if (!numberAt(text, at, value)) {
            return std::nullopt;
        }
        out.push_back(value);
        skipSeparators(text, at);
    }
    return out;
}

// The unit is whatever follows the number and must match a table entry whole, in either case:
// "12PX" is 12 px, but "12 px" leaves " px", which matches nothing and gives nullopt.
std::optional<Length> readLength(std::string_view text) {
    text = trimmed(text);
    size_t at = 0;
    Length length;
    if (!numberAt(text, at, length.value)) {
        return std::nullopt;
    }
    const std::string unit = lowered(text.substr(at));
    static constexpr std::pair<std::string_view, Unit> kUnits[] = {
        {"", Unit::None}, {"px", Unit::Px},    {"pt", Unit::Pt}, {"pc", Unit::Pc},
        {"mm", Unit::Mm}, {"cm", Unit::Cm},    {"in", Unit::In}, {"em", Unit::Em},
        {"ex", Unit::Ex}, {"%", Unit::Percent}};
    for (const auto& [name, value] : kUnits) {
        if (unit == name) {
            length.unit = value;
            return length;
        }
    }
    return std::nullopt;
}

// Absolute units go through 96 user units to the inch: 72pt is 72 * 96 / 72 = 96, and 25.4mm is 96
// too. An ex counts as half an em, and 50% of a `percentOf` of 200 is 100.
double userUnits(const Length& length, const LengthBase& base) {
    switch (length.unit) {
        case Unit::None:
        case Unit::Px:
            return length.value;
        case Unit::Pt:
            return length.value * 96 / 72;
        case Unit::Pc:
            return length.value * 16;
        case Unit::Mm:
            return length.value * 96 / 25.4;
        case Unit::Cm:
            return length.value * 96 / 2.54;
        case Unit::In:
            return length.value * 96;
        case Unit::Em:
            return length.value * base.fontSize;
        case Unit::Ex:
            return length.value * base.fontSize / 2;
        case Unit::Percent:
            return length.value * base.percentOf / 100;
    }
    return length.value;
}

std::optional<Matrix> readTransform(std::string_view text) {
    Matrix result;
    size_t at = 0;
    // Between functions any run of commas and spaces is passed over, unlike skipSeparators, which
    // stops at a second comma.
    auto skipSpace = [&] {
        while (at < text.size() && (isCssSpace(text[at]) || text[at] == ',')) {
            ++at;
        }
    };
    skipSpace();
    while (at < text.size()) {
        const size_t nameStart = at;
        while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) {
            ++at;
        }
        const std::string_view name = text.substr(nameStart, at - nameStart);
        while (at < text.size() && isCssSpace(text[at])) {
            ++at;
        }
        if (at >= text.size() || text[at] != '(') {
            return std::nullopt;
        }
        ++at;
        std::vector<double> args;
        while (true) {
            skipSeparators(text, at);
            if (at < text.size() && text[at] == ')') {
                ++at;
                break;
            }
            double value = 0;
            // Six is the most that any function takes (matrix), so a seventh number is refused
            // before it is stored. Text that ends before ')' also leaves here, because numberAt
            // finds no digits.
            if (args.size() >= 6 || !numberAt(text, at, value) || !std::isfinite(value)) {
                return std::nullopt;
            }
            args.push_back(value);
        }
        const size_t n = args.size();
        Matrix m;
        // Worked out before the name is known, so an empty argument list must not reach args[0].
        // Only rotate and the skews use it.
        const double radians = n > 0 ? args[0] * M_PI / 180 : 0;
        if (name == "matrix" && n == 6) {
            m = {args[0], args[1], args[2], args[3], args[4], args[5]};
        } else if (name == "translate" && (n == 1 || n == 2)) {
            m.tx = args[0];
            m.ty = n == 2 ? args[1] : 0;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            m.a = args[0];
            m.d = n == 2 ? args[1] : args[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const Matrix turn{
                std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
            if (n == 3) {
                // Turning about a point moves that point to the origin, turns, and moves back. The
                // rightmost factor applies first, so the negative offset stands last.
                m = Matrix{1, 0, 0, 1, args[1], args[2]} * turn *
                    Matrix{1, 0, 0, 1, -args[1], -args[2]};
            } else {
                m = turn;
            }
        } else if (name == "skewX" && n == 1) {
            m.c = std::tan(radians);
        } else if (name == "skewY" && n == 1) {
            m.b = std::tan(radians);
        } else {
            return std::nullopt;
        }
        // Each function is multiplied on the right, so the last one written applies first to a
        // point: with "translate(10) scale(2)", x = 1 becomes 2 and then 12.
        result = result * m;
        skipSpace();
    }
    return result;
}

// An id and `outside` are never both set. "url('#g') red" gives the id "g"; "url(a.svg#g)" gives
// no id and "a.svg#g" as `outside`. With `url` set, text that does not start with "url(" leaves
// both empty.
std::string referenceOf(std::string_view text, bool url, std::string& outside) {
    outside.clear();
    text = trimmed(text);
    if (url) {
        if (!text.starts_with("url(")) {
            return {};
        }
        const size_t close = text.find(')');
        // Without a ')' the rest of the text is taken as the reference.
        text =
            trimmed(text.substr(4, close == std::string_view::npos ? text.size() - 4 : close - 4));
        if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
            text.back() == text.front()) {
            text = text.substr(1, text.size() - 2);
        }
    }
    if (text.starts_with('#') && text.size() > 1) {
        return std::string(text.substr(1));
    }
    // An empty reference is reported as two quotes, so that `outside` is not empty and the caller
    // can tell it from no reference at all.
    outside = std::string(text.empty() ? "''" : text);
    return {};
}

std::optional<PaintReference> paintReference(std::string_view value) {
    value = trimmed(value);
    if (!value.starts_with("url(")) {
        return std::nullopt;
    }
    PaintReference paint;
    paint.id = referenceOf(value, true, paint.outside);
    const size_t close = value.find(')');
    // The first ')' is also where referenceOf ends the reference, so what is left is the fallback:
    // true for "url(#g) none", false for "url(#g)".
    paint.fallback = close != std::string_view::npos && !trimmed(value.substr(close + 1)).empty();
    return paint;
}

namespace {

// Gathers a path's pieces while following the current point and the start of the subpath. The
// overflow flag belongs to the caller, who must clear it before the loop, since full() reads it.
// Once a piece is refused for the budget, the flag stays set and the readers stop.
class PathBuilder {
  public:
    PathBuilder(size_t budget, bool& overflow) : m_budget(budget), m_overflow(overflow) {}

    void moveTo(double x, double y) {
        m_x = m_startX = x;
        m_y = m_startY = y;
        extend(x, y, x, y);
        ++m_data.vertices;
        ++m_data.subpaths;
    }

    // A piece from the current point through `points` (the last is its end).
    void piece(std::initializer_list<std::pair<double, double>> points, uint8_t crossings) {
        // The box starts at the current point and grows over the control points. From (0,0)
        // through (0,10) and (10,10) to (10,0) it is 0..10 both ways, with length 10 + 10 + 10 =
        // 30. `crossings` is the curve's degree: 1 for a line, 2 for a quadratic, 3 for a cubic.
        PathPiece p;
        p.x0 = p.x1 = m_x;
        p.y0 = p.y1 = m_y;
        p.crossings = crossings;
        double x = m_x, y = m_y;
        for (const auto& [px, py] : points) {
            p.x0 = std::min(p.x0, px);
            p.x1 = std::max(p.x1, px);
            p.y0 = std::min(p.y0, py);
            p.y1 = std::max(p.y1, py);
            p.length += std::hypot(px - x, py - y);
            x = px, y = py;
        }
        add(p, x, y);
    }

    void arc(double rx, double ry, double x, double y) {
        // The arc stays on an ellipse through both ends whose radii are at least half the
        // chord: within twice the larger radius of either end.
        const double chord = std::hypot(x - m_x, y - m_y);
        // With radii of 5 and a chord of 10, reach is 2 * max(5, 5, 5) = 10. The chord counts
        // because radii too small to span the ends are scaled up until they do.
        const double reach = 2 * std::max({std::fabs(rx), std::fabs(ry), chord / 2});
        PathPiece p;
        p.x0 = std::min(m_x, x) - reach;
        p.x1 = std::max(m_x, x) + reach;
        p.y0 = std::min(m_y, y) - reach;
        p.y1 = std::max(m_y, y) + reach;
        p.crossings = 2;
        // This is the circumference of a circle with the larger radius, so no arc of the ellipse
        // is longer. A horizontal line meets an ellipse at most twice, hence the 2 above.
        p.length = M_PI * reach;
        add(p, x, y);
    }

    void close() {
        // A subpath that already ends at its start needs no closing line, and so adds no piece or
        // vertex.
        if (m_x != m_startX || m_y != m_startY) {
            piece({{m_startX, m_startY}}, 1);
        }
        // Set even though piece() has moved the point, because a piece refused for the budget
        // leaves it where it was.
        m_x = m_startX;
        m_y = m_startY;
    }

    double x() const { return m_x; }
    double y() const { return m_y; }
    bool full() const { return m_overflow; }
    PathData take() { return std::move(m_data); }

  private:
    void extend(double x0, double y0, double x1, double y1) {
        // The first point replaces the zeros the box starts with; otherwise the origin would count
        // as part of every path. This is why callers extend the box before they count the vertex.
        if (m_data.vertices == 0) {
            m_data.minX = x0, m_data.maxX = x1;
            m_data.minY = y0, m_data.maxY = y1;
        }
        m_data.minX = std::min(m_data.minX, x0);
        m_data.maxX = std::max(m_data.maxX, x1);
        m_data.minY = std::min(m_data.minY, y0);
        m_data.maxY = std::max(m_data.maxY, y1);
    }

    void add(const PathPiece& p, double x, double y) {
        if (m_data.pieces.size() >= m_budget) {
            m_overflow = true;
            return;
        }
        extend(p.x0, p.y0, p.x1, p.y1);
        ++m_data.vertices;
        m_data.pieces.push_back(p);
        m_x = x;
        m_y = y;
    }

    size_t m_budget;
    bool& m_overflow;
    PathData m_data;
    double m_x = 0, m_y = 0, m_startX = 0, m_startY = 0;
};

// A flag is a single character, so it needs no separator after it: in "a5 5 0 0110 10" the flags
// are 0 and 1, and x is 10. Reading it with numberAt would take "0110" as one number.
bool flagAt(std::string_view text, size_t& at, double& out) {
    skipSeparators(text, at);
    if (at < text.size() && (text[at] == '0' || text[at] == '1')) {
        out = text[at] - '0';
        ++at;
        return true;
    }
    return false;
}

// How many numbers a path command takes (its upper-case letter); -1 for no command.
int arityOf(char upper) {
    static constexpr std::pair<char, int> kArity[] = {{'M', 2}, {'L', 2}, {'H', 1}, {'V', 1},
                                                      {'C', 6}, {'S', 4}, {'Q', 4}, {'T', 2},
                                                      {'A', 7}, {'Z', 0}};
    for (const auto& [c, n] : kArity) {
        if (c == upper) {
            return n;
        }
    }
    return -1;
}

// The `arity` numbers of one use of the command `upper` at the cursor (an arc's two flags as
// flags); false where they are not all there.
bool argumentsAt(std::string_view d, size_t& at, char upper, int arity, double* v) {
    // `v` must have room for `arity` numbers, at most 7. On failure it may be partly filled, and
    // callers drop the whole command.
    for (int i = 0; i < arity; ++i) {
        if (upper == 'A' && (i == 3 || i == 4)) {
            if (!flagAt(d, at, v[i])) {
                return false;
            }
        } else {
            skipSeparators(d, at);
            if (!numberAt(d, at, v[i]) || !std::isfinite(v[i])) {
                return false;
            }
        }
    }
    return true;
}

// The control point a smooth curve reflects: the last curve's, with the command that set it.
struct LastControl {
    double x = 0, y = 0;
    char command = 0;
};

// One use of the drawing command `upper` (not a move or a close) with its numbers `v`.
void drawCommand(PathBuilder& path, char upper, bool relative, const double* v, LastControl& last) {
    // All of these are read before piece() moves the current point. The offset is zero for
    // absolute commands, while H and V still need the real point for the coordinate they don't
    // give.
    const double ox = relative ? path.x() : 0, oy = relative ? path.y() : 0;
    const double x = path.x(), y = path.y();
    switch (upper) {
        case 'L':
            path.piece({{ox + v[0], oy + v[1]}}, 1);
            break;
        case 'H':
            path.piece({{(relative ? x : 0) + v[0], y}}, 1);
            break;
        case 'V':
            path.piece({{x, (relative ? y : 0) + v[0]}}, 1);
            break;
        case 'C':
            path.piece({{ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}, {ox + v[4], oy + v[5]}}, 3);
            last.x = ox + v[2], last.y = oy + v[3];
            break;
        case 'S': {
            const bool smooth = last.command == 'C' || last.command == 'S';
            // The last control point is mirrored through the current point: with the control at
            // (8,5) and the point at (10,0) it becomes (12,-5). After anything but a C or S there
            // is nothing to mirror, and the current point itself is used.
            const double cx = smooth ? 2 * x - last.x : x;
            const double cy = smooth ? 2 * y - last.y : y;
            path.piece({{cx, cy}, {ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}}, 3);
            last.x = ox + v[0], last.y = oy + v[1];
            break;
        }
        case 'Q':
            path.piece({{ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}}, 2);
            last.x = ox + v[0], last.y = oy + v[1];
            break;
        case 'T': {
            const bool smooth = last.command == 'Q' || last.command == 'T';
            const double cx = smooth ? 2 * x - last.x : x;
            const double cy = smooth ? 2 * y - last.y : y;
            path.piece({{cx, cy}, {ox + v[0], oy + v[1]}}, 2);
            // The mirrored control point is kept, so that a run of T commands goes on mirroring
            // each one from the one before.
            last.x = cx, last.y = cy;
            break;
        }
        case 'A':
            path.arc(v[0], v[1], ox + v[5], oy + v[6]);
            break;
    }
}

}  // namespace

PathData readPathData(std::string_view d, size_t budget, bool& overflow) {
    overflow = false;
    PathBuilder path(budget, overflow);
    size_t at = 0;
    char command = 0;
    LastControl last;
    bool started = false;
    while (!path.full()) {
        while (at < d.size() && isCssSpace(d[at])) {
            ++at;
        }
        if (at >= d.size()) {
            break;
        }
        if (std::isalpha(static_cast<unsigned char>(d[at]))) {
            // Without a letter the last command is used again, so "L 1 1 2 2" draws two lines.
            command = d[at++];
        } else if (command == 0 || command == 'z' || command == 'Z') {
            break;  // numbers with no command to take them
        }
        const bool relative = std::islower(static_cast<unsigned char>(command));
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
        if (!started && upper != 'M') {
            break;  // a path starts with a move
        }
        const int arity = arityOf(upper);
        if (arity < 0) {
            break;
        }
        if (arity == 0) {
            path.close();
            // Stops a following S or T from mirroring a control point from before the close.
            last.command = 'Z';
            continue;
        }
        double v[7];
        if (!argumentsAt(d, at, upper, arity, v)) {
            break;  // drawn up to here, as the format says
        }
        skipSeparators(d, at);
        if (upper == 'M') {
            const double ox = relative ? path.x() : 0, oy = relative ? path.y() : 0;
            path.moveTo(ox + v[0], oy + v[1]);
            started = true;
            // Only the repeated command changes; last.command still becomes 'M' below. The case is
            // kept, so in "m 1 1 2 2" the second pair is relative and the line ends at (3,3).
            command = relative ? 'l' : 'L';  // further pairs are lines
        } else {
            drawCommand(path, upper, relative, v, last);
        }
        // Set only after drawCommand, which needs the command before this one to decide whether to
        // mirror.
        last.command = upper;
    }
    return path.take();
}

PathData readPoints(std::string_view points, bool closed, size_t budget, bool& overflow) {
    overflow = false;
    PathBuilder path(budget, overflow);
    size_t at = 0;
    bool first = true;
    while (!path.full()) {
        skipSeparators(points, at);
        double x = 0, y = 0;
        if (!numberAt(points, at, x)) {
            break;
        }
        skipSeparators(points, at);
        if (!numberAt(points, at, y) || !std::isfinite(x) || !std::isfinite(y)) {
            break;  // an odd number: the last is not drawn
        }
        if (first) {
            path.moveTo(x, y);
            first = false;
        } else {
            path.piece({{x, y}}, 1);
        }
    }
    // With no point read there is no subpath to close.
    if (closed && !first) {
        path.close();
    }
    return path.take();
}

}  // namespace reel::svg
