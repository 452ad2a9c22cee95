/*
 * Turns a dotted path into a display object and an object's state into one line of text. A lookup
 * splits the path, refuses empty names, then walks the tree recursively, backtracking when a match
 * leads nowhere. The state line passes its fractional values through the same decimal formatter,
 * which keeps the output compact and stable.
 */
#include "tools/runner/stage_query.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "runtime/display/clip.h"
#include "runtime/display/container.h"

namespace reel {

std::string formatDecimal(double v, int decimals) {
    double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    // With v = -0.004 and 2 decimals, round(-0.4) gives negative zero, which equals 0 and is
    // replaced here.
    if (r == 0) {
        r = 0;  // no "-0"
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    // Only text with a point is trimmed: 1.50 becomes 1.5 and 2.00 becomes 2, while 100 printed
    // with 0 decimals keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

namespace {

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '.')) {
        parts.push_back(part);
    }
    return parts;
}

// Looks for parts[index...] below `from`: parts[index] may sit anywhere below (first part)
// or only behind unnamed objects (later parts).
DisplayObject* findFrom(DisplayObject& from, const std::vector<std::string>& parts, size_t index,
                        bool anywhere, bool shownOnly) {
    const Container* box = from.asContainer();
    if (!box) {
        return nullptr;
    }
    const auto& children = box->children();
    // Counts down from the end, so later children win; testing before the decrement keeps the
    // unsigned index from wrapping when there are no children.
    for (size_t i = children.size(); i-- > 0;) {
        DisplayObject& child = *children[i];
        // Skipping a hidden child skips everything below it too, even descendants that are
        // themselves visible.
        if (shownOnly && !child.visible()) {
            continue;
        }
        if (child.name() == parts[index]) {
            if (index + 1 == parts.size()) {
                return &child;
            }
            // A failed descent does not end the search: with two children named a, the path a.b
            // can still be found in the second.
            if (DisplayObject* found = findFrom(child, parts, index + 1, false, shownOnly)) {
                return found;
            }
        }
        // The same part is sought deeper, so index stays put. Once a first name has matched,
        // anywhere is false and a child with another name blocks the way.
        if (anywhere || child.name().empty()) {
            if (DisplayObject* found = findFrom(child, parts, index, anywhere, shownOnly)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

DisplayObject* findByPath(DisplayObject& root, const std::string& path, bool shownOnly) {
    std::vector<std::string> parts = splitPath(path);
    if (parts.empty()) {
        return nullptr;
    }
    // A path such as a..b is refused, as an empty part would otherwise match unnamed objects.
    for (const auto& p : parts) {
        if (p.empty()) {
            return nullptr;
        }
    }
    return findFrom(root, parts, 0, true, shownOnly);
}

std::string describeState(const DisplayObject& o) {
    std::ostringstream s;
    const Clip* clip = o.asClip();
    const Container* box = o.asContainer();
    const ColorTransform& ct = o.colorTransform();
    s << "visible=" << (o.visible() ? 1 : 0);
    if (clip) {
        s << " frame=" << clip->currentFrame() << '/' << clip->totalFrames()
          << " playing=" << (clip->isPlaying() ? 1 : 0);
    } else {
        // Objects that are not clips print the same fields, so the line's layout never varies.
        s << " frame=0/0 playing=0";
    }
    s << " x=" << formatDecimal(o.x(), 2) << " y=" << formatDecimal(o.y(), 2)
      << " ct=" << formatDecimal(ct.redMultiplier, 3) << ',' << formatDecimal(ct.greenMultiplier, 3)
      << ',' << formatDecimal(ct.blueMultiplier, 3) << ',' << formatDecimal(ct.alphaMultiplier, 3)
      << ',' << formatDecimal(ct.redOffset, 0) << ',' << formatDecimal(ct.greenOffset, 0) << ','
      << formatDecimal(ct.blueOffset, 0) << ',' << formatDecimal(ct.alphaOffset, 0)
      << " children=" << (box ? box->numChildren() : 0);
    return s.str();
}

}  // namespace reel
