// SvgDocument in the browser: the picture is the browser's own. The page decodes it when its
// movie arrives (runtime/web/library_reel.js); drawing puts it on a canvas at the asked size and
// transform and copies the pixels into the cairo surface drawn on, so that the frame buffer,
// the picture cache and the renderer work as everywhere else.

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/svg/svg_document.h"

extern "C" {
// The page's side (runtime/web/library_reel.js).
int reel_svg_create(const char* bytes, size_t length);
int reel_svg_state(int handle);  // 0 decoding, 1 decoded, 2 cannot be decoded
int reel_svg_draw(int handle, double width, double height, const double* matrix, int outWidth,
                  int outHeight, unsigned char* out);
void reel_svg_release(int handle);
}

namespace reel {

namespace {

std::atomic<uint64_t> g_nextId{1};

constexpr int kDecoded = 1;
constexpr int kUndecodable = 2;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The start tag of the document's root element, without "<" and ">"; empty when there is none.
std::string_view rootTag(std::string_view text) {
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        std::string_view rest = text.substr(at + 1);
        if (rest.starts_with("?")) {
            at = text.find("?>", at);
        } else if (rest.starts_with("!--")) {
            at = text.find("-->", at);
        } else if (rest.starts_with("!")) {
            at = text.find('>', at);  // a doctype without an internal subset
        } else {
            size_t end = text.find('>', at);
            if (end == std::string_view::npos) {
                return {};
            }
            return text.substr(at + 1, end - at - 1);
        }
        if (at == std::string_view::npos) {
            return {};
        }
    }
    return {};
}

std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
    size_t at = 0;
    while (at < tag.size() && !isSpace(tag[at])) {
        ++at;  // the element's name
    }
    while (at < tag.size()) {
        while (at < tag.size() && isSpace(tag[at])) {
            ++at;
        }
        size_t nameStart = at;
        while (at < tag.size() && tag[at] != '=' && !isSpace(tag[at])) {
            ++at;
        }
        std::string_view attrName = tag.substr(nameStart, at - nameStart);
        while (at < tag.size() && (isSpace(tag[at]) || tag[at] == '=')) {
            ++at;
        }
        if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) {
            return std::nullopt;
        }
        char quote = tag[at++];
        size_t end = tag.find(quote, at);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        if (attrName == name) {
            return std::string(tag.substr(at, end - at));
        }
        at = end + 1;
    }
    return std::nullopt;
}

// A length in CSS pixels (96 a inch); none for relative units, percentages and nonsense.
std::optional<double> absoluteLength(const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) {
        return std::nullopt;
    }
    std::string unit(end);
    while (!unit.empty() && isSpace(unit.back())) {
        unit.pop_back();
    }
    static const std::pair<const char*, double> kUnits[] = {
        {"", 1},           {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
        {"mm", 96 / 25.4}, {"cm", 96 / 2.54}, {"in", 96}};
    for (const auto& [name, scale] : kUnits) {
        if (unit == name) {
            return value * scale;
        }
    }
    return std::nullopt;
}

// The width and height a viewBox gives.
std::optional<std::pair<double, double>> viewBoxSize(const std::string& text) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), ',', ' ');
    std::istringstream in(spaced);
    double x, y, w, h;
    if (in >> x >> y >> w >> h) {
        return std::make_pair(w, h);
    }
    return std::nullopt;
}

}  // namespace

struct SvgDocument::Drawing {
    explicit Drawing(int h) : handle(h) {}
    ~Drawing() { reel_svg_release(handle); }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    int handle;  // the page's number for the picture
};

SvgDocument::SvgDocument(std::unique_ptr<Drawing> drawing, double width, double height)
    : m_drawing(std::move(drawing)), m_width(width), m_height(height), m_id(g_nextId++) {}

SvgDocument::~SvgDocument() = default;

bool SvgDocument::decoded() const {
    return reel_svg_state(m_drawing->handle) == kDecoded;
}

bool SvgDocument::decodeFailed() const {
    return reel_svg_state(m_drawing->handle) == kUndecodable;
}

SvgParseResult SvgDocument::parse(const std::string& bytes, SvgTrial) {
    if (bytes.empty()) {
        return {nullptr, "the SVG file is empty"};
    }
    std::string_view tag = rootTag(bytes);
    std::string_view element = tag.substr(0, std::min(tag.find_first_of(" \t\r\n/"), tag.size()));
    if (element != "svg" && !element.ends_with(":svg")) {
        return {nullptr, "not a readable SVG: no svg element"};
    }
    const int handle = reel_svg_create(bytes.data(), bytes.size());
    if (handle <= 0) {
        return {nullptr, "not a readable SVG: the browser cannot parse it"};
    }
    // The same size as everywhere: absolute width and height, else the viewBox's proportions.
    double width = 0, height = 0;
    bool sized = false;
    auto w = attribute(tag, "width"), h = attribute(tag, "height");
    std::optional<double> aw = w ? absoluteLength(*w) : std::nullopt;
    std::optional<double> ah = h ? absoluteLength(*h) : std::nullopt;
    if (aw && ah) {
        sized = true;
        width = *aw;
        height = *ah;
    } else if (auto box = attribute(tag, "viewBox")) {
        if (auto size = viewBoxSize(*box)) {
            sized = true;
            std::tie(width, height) = *size;
        }
    }
    std::shared_ptr<SvgDocument> doc(
        new SvgDocument(std::make_unique<Drawing>(handle), width, height));
    if (std::string fault = declaredSizeFault(sized, width, height); !fault.empty()) {
        return {nullptr, fault};
    }
    return {doc, {}};
}

// The browser's pictures are not shared between movies.
SvgParseResult SvgDocument::parseShared(const std::shared_ptr<const std::string>& bytes,
                                        SvgTrial trial) {
    return parse(bytes ? *bytes : std::string(), trial);
}

// The browser decodes the picture as its movie arrives and says whether it could; there is no
// drawing fault to look for beyond that.
std::string SvgDocument::drawFault() const {
    return {};
}

std::string SvgDocument::render(cairo_t* cr, double width, double height) const {
    std::lock_guard lock(m_mutex);
    const int state = reel_svg_state(m_drawing->handle);
    if (state == kUndecodable) {
        return "the browser cannot draw the picture";
    }
    if (state != kDecoded) {
        return "the picture is not decoded yet";
    }
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) {
        return "pictures are drawn into images only";
    }
    // The picture fits the rectangle, centred, keeping its proportions (as a viewport does).
    const double fit = std::fmin(width / m_width, height / m_height);
    const double drawWidth = m_width * fit, drawHeight = m_height * fit;
    cairo_save(cr);
    cairo_translate(cr, (width - drawWidth) / 2, (height - drawHeight) / 2);
    // The pixels the picture covers on the target, whole.
    double xs[4] = {0, drawWidth, 0, drawWidth}, ys[4] = {0, 0, drawHeight, drawHeight};
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::fmin(x0, xs[i]);
        y0 = std::fmin(y0, ys[i]);
        x1 = std::fmax(x1, xs[i]);
        y1 = std::fmax(y1, ys[i]);
    }
    const int left = static_cast<int>(std::floor(std::fmax(0.0, x0)));
    const int top = static_cast<int>(std::floor(std::fmax(0.0, y0)));
    const int right = static_cast<int>(
        std::ceil(std::fmin(static_cast<double>(cairo_image_surface_get_width(target)), x1)));
    const int bottom = static_cast<int>(
        std::ceil(std::fmin(static_cast<double>(cairo_image_surface_get_height(target)), y1)));
    std::string error;
    if (right > left && bottom > top) {
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        const double matrix[6] = {m.xx, m.yx, m.xy, m.yy, m.x0 - left, m.y0 - top};
        const int w = right - left, h = bottom - top;
        std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        if (!reel_svg_draw(m_drawing->handle, drawWidth, drawHeight, matrix, w, h, pixels.data())) {
            error = "the browser cannot draw the picture";
        } else {
            cairo_surface_t* image = cairo_image_surface_create_for_data(
                pixels.data(), CAIRO_FORMAT_ARGB32, w, h, w * 4);
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, image, left, top);
            cairo_paint(cr);
            cairo_surface_destroy(image);
        }
    }
    cairo_restore(cr);
    if (error.empty() && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_status(cr));
    }
    return error;
}

}  // namespace reel
