#pragma once

#include "runtime/display/clip.h"

namespace kidney {

// The shell's close button `lukke`. The scene player shows, hides and taps it; its own timeline
// (a bounce that ends back on frame 1) is the content's.
class lukkeknap_mc : public reel::Clip {};

}  // namespace kidney
