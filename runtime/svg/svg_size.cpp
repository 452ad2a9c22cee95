/*
 * Turns a picture's declared size into a message saying why it cannot be used, or an empty string
 * when it can.
 */
#include <cmath>
#include <sstream>

#include "runtime/svg/svg_document.h"

namespace reel {

namespace {

std::string formatSize(double w, double h) {
    std::ostringstream s;
    s << w << " x " << h;
    return s.str();
}

}  // namespace

std::string declaredSizeFault(bool sized, double width, double height) {
    if (!sized) {
        return "the SVG declares no size (give it a width and height in absolute units, or a "
               "viewBox)";
    }
    // NaN compares false with everything, so without isfinite it would pass both this range test
    // and the limit below.
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
        return "the SVG's size " + formatSize(width, height) + " is empty";
    }
    if (width > kMaxSvgDeclaredSize || height > kMaxSvgDeclaredSize) {
        return "the SVG's size " + formatSize(width, height) + " is more than " +
               formatSize(kMaxSvgDeclaredSize, kMaxSvgDeclaredSize);
    }
    return {};
}

}  // namespace reel
