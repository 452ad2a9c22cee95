// Feeds arbitrary bytes to the picture profile's reader, as a picture's file: it must refuse
// them with one line or accept them, never crash or hang; a picture it accepts is counted as it
// would be drawn, and what it writes out for the SVG library reads back as the same picture.
// Nothing is drawn, so each input is quick: this target goes deeper into the reader than
// svg_picture_fuzz, which draws what passes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/svg/svg_cost.h"
#include "runtime/svg/svg_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const reel::svg::ProfileResult read = reel::svg::profilePicture(bytes);
    if (!read.ok()) {
        if (read.fault.empty() || read.message().find('\n') != std::string::npos) {
            __builtin_trap();
        }
        return 0;
    }
    reel::svg::pictureCost(*read.picture, 256, 192);
    const reel::svg::ProfileResult again = reel::svg::profilePicture(read.picture->text);
    if (!again.ok() || again.picture->text != read.picture->text) {
        __builtin_trap();
    }
    return 0;
}
