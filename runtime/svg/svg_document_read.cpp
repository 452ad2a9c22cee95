// What both builds' pictures share: a file's bytes become a picture of the profile before the
// build's own parse (svg_document.cpp natively, svg_document_web.cpp in the page) sees them.
#include "runtime/svg/svg_document.h"
#include "runtime/svg/svg_profile.h"

namespace reel {

SvgParseResult SvgDocument::parse(const std::string& bytes) {
    svg::ProfileResult profiled = svg::profilePicture(bytes);
    if (!profiled.ok()) {
        return {nullptr, profiled.message()};
    }
    return parse(profiled.picture);
}

}  // namespace reel
