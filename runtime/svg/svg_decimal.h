#pragma once

// Decimal numbers to doubles without the C library's float scan, which is slow in the browser's
// WebAssembly and is the most of what reading a picture's numbers costs there.

#include <string_view>

namespace reel::svg {

// The double nearest to `number`, a decimal as the picture reader scans it: an optional sign,
// digits with at most one point (at least one digit), and an optional exponent ("e", a sign,
// digits). Exactly what strtod gives: numbers a double holds exactly are scaled by one exact
// power of ten (one rounding); longer or extreme ones go to strtod itself.
double decimalValue(std::string_view number);

}  // namespace reel::svg
