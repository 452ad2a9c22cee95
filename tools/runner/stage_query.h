#pragma once

// What the runner finds and prints of the stage: objects by PATH, and `state` lines.

#include <string>

namespace reel {

class DisplayObject;

// Finds an object by PATH ("a.b.c"): each name after the first is a descendant of the one
// before with only unnamed objects between. Depth first, topmost child first; first match wins.
DisplayObject* findByPath(DisplayObject& root, const std::string& path, bool shownOnly);

// Formats a `state` line (without the leading "= PATH ").
std::string describeState(const DisplayObject& object);

// `v` with at most `decimals` decimals, no trailing zeros, never "-0".
std::string formatDecimal(double v, int decimals);

}  // namespace reel
