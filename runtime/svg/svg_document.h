#pragma once

// One parsed SVG picture. Parsed once per movie (on the loader thread or on first use) and drawn
// at any scale afterwards. What the SVG library parses is only ever a picture of the profile as
// svg_profile.h writes it out, never a file's own bytes. Drawing is serialised by a lock: the
// parsed document is not safe to use from two threads at once, and a movie's pictures may be drawn
// from whichever thread renders. In the browser the picture is the browser's own
// (svg_document_web.cpp): decoded by the page as its movie arrives, drawn synchronously once
// decoded.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/svg/svg_picture.h"

typedef struct _cairo cairo_t;

namespace reel {

// The largest width or height an SVG may declare. The declared size only sets the picture's
// proportions (it is always drawn into its symbol's bounds), so this only rejects nonsense.
inline constexpr double kMaxSvgDeclaredSize = 100000;

// Empty when a declared picture size is usable, else why not: `sized` says whether the SVG
// declared a size at all (absolute width and height, or a viewBox). Shared by the desktop's
// and the browser's SvgDocument.
std::string declaredSizeFault(bool sized, double width, double height);

class SvgDocument;
using SvgDocumentPtr = std::shared_ptr<const SvgDocument>;

struct SvgParseResult {
    SvgDocumentPtr document;  // null on failure
    std::string error;
};

class SvgDocument {
  public:
    // The SVG file `bytes`, read into the picture profile (svg_profile.h), then parsed; a
    // picture outside the profile fails with the profile's fault.
    static SvgParseResult parse(const std::string& bytes);
    // A picture of the profile, parsed, and checked for a sane size.
    static SvgParseResult parse(const svg::PicturePtr& picture);
    // As parse, but while a document parsed here from the very same picture is held anywhere
    // (another movie, the movie before), that one is returned: pictures that movies share are
    // parsed once, and their rasters are made once.
    static SvgParseResult parseShared(const svg::PicturePtr& picture);

    ~SvgDocument();
    SvgDocument(const SvgDocument&) = delete;
    SvgDocument& operator=(const SvgDocument&) = delete;

    // Unique for the life of the process; identifies the document in caches.
    uint64_t id() const { return m_id; }
    double declaredWidth() const { return m_width; }
    double declaredHeight() const { return m_height; }

    // Draws the picture into the rectangle (0, 0, width, height) of `cr`'s user space.
    // Empty on success, else what went wrong.
    std::string render(cairo_t* cr, double width, double height) const;

    // In the browser, whether it has decoded the picture, and whether it could; a picture
    // drawn before it is decoded draws nothing and says so. Elsewhere nothing is decoded ahead:
    // true and false.
    bool decoded() const;
    bool decodeFailed() const;
    // In the browser, the page's number for the picture (runtime/web/library_reel.js), to
    // wait for its decoding; 0 elsewhere.
    int pageHandle() const;

  private:
    // What draws the picture, as each build has it: librsvg's handle (svg_document.cpp), or the
    // page's number for its picture (svg_document_web.cpp, runtime/web/library_reel.js).
    struct Drawing;
    SvgDocument(std::unique_ptr<Drawing> drawing, double width, double height);
    std::unique_ptr<Drawing> m_drawing;
    double m_width;
    double m_height;
    uint64_t m_id;
    mutable std::mutex m_mutex;
};

}  // namespace reel
