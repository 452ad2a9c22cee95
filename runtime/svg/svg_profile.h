#pragma once

// The picture profile: the subset of SVG that reel draws (docs/movie-format.md, "Pictures"),
// enforced before any picture reaches the SVG library. An SVG file (plain, or gzip-compressed
// as .svgz files are) is read whole; what the profile refuses is one fault line naming the
// feature and where it stands; what it drops is only what cannot change what is drawn (editors'
// metadata and namespaces, comments, titles); what it keeps is written out again as the one text
// the library reads. Checking one picture alone, as an author does with a drawing before it goes
// into a movie, is this and pictureCost (svg_cost.h).

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/svg/svg_picture.h"

namespace reel::svg {

struct ProfileResult {
    PicturePtr picture;  // null when refused
    std::string fault;
    size_t line = 0;  // where in the (inflated) text the fault is, when it is at a place
    size_t column = 0;

    bool ok() const { return picture != nullptr; }
    // "LINE:COLUMN: FAULT", or the fault alone.
    std::string message() const;
};

// `bytes` as the file holds them. Never throws: running out of memory is a fault too.
ProfileResult profilePicture(std::string_view bytes);

}  // namespace reel::svg
