// SvgDocument in the browser: the picture is the browser's own. The page decodes it when its
// movie arrives (runtime/web/library_reel.js); drawing puts it on a canvas at the asked size and
// transform and copies the pixels into the cairo surface drawn on, so that the frame buffer,
// the picture cache and the renderer work as everywhere else.

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/svg/svg_document.h"

extern "C" {
// The page's side (runtime/web/library_reel.js).
int reel_svg_create(const char* bytes, size_t length);
int reel_svg_state(int handle);  // 0 decoding, 1 decoded, 2 cannot be decoded
// Writes straight R, G, B, A bytes, rows `outStride` bytes apart.
int reel_svg_draw(int handle, double width, double height, const double* matrix, int outWidth,
                  int outHeight, unsigned char* out, int outStride);
void reel_svg_release(int handle);
}

namespace reel {

namespace {

std::atomic<uint64_t> g_nextId{1};

constexpr int kDecoded = 1;
constexpr int kUndecodable = 2;

// Straight R, G, B, A bytes (as a canvas gives them) to premultiplied ARGB words (cairo's), in
// place: `rows` rows of `count` pixels, `stride` bytes apart.
void premultiply(unsigned char* pixels, size_t count, size_t rows, size_t stride) {
    for (size_t y = 0; y < rows; ++y) {
        auto* words = reinterpret_cast<uint32_t*>(pixels + y * stride);
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = words[i];  // 0xAABBGGRR
            const uint32_t a = p >> 24;
            if (a == 0) {
                words[i] = 0;
                continue;
            }
            uint32_t r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            if (a != 255) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
            }
            words[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

// Whether rows of `count` words, `stride` bytes apart, are all transparent (nothing drawn yet).
bool blank(const unsigned char* pixels, size_t count, size_t rows, size_t stride) {
    for (size_t y = 0; y < rows; ++y) {
        const auto* words = reinterpret_cast<const uint32_t*>(pixels + y * stride);
        uint32_t any = 0;
        for (size_t i = 0; i < count; ++i) {
            any |= words[i];
        }
        if (any != 0) {
            return false;
        }
    }
    return true;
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

int SvgDocument::pageHandle() const {
    return m_drawing->handle;
}

SvgParseResult SvgDocument::parse(const svg::PicturePtr& picture) {
    if (!picture || picture->text.empty()) {
        return {nullptr, "the SVG file is empty"};
    }
    // The size the profile read, as everywhere: absolute width and height, else the viewBox's
    // proportions.
    const double width = picture->width, height = picture->height;
    if (std::string fault = declaredSizeFault(width > 0 && height > 0, width, height);
        !fault.empty()) {
        return {nullptr, fault};
    }
    const int handle = reel_svg_create(picture->text.data(), picture->text.size());
    if (handle <= 0) {
        return {nullptr, "not a readable SVG: the browser cannot parse it"};
    }
    return {SvgDocumentPtr(new SvgDocument(std::make_unique<Drawing>(handle), width, height)), {}};
}

// The browser's pictures are not shared between movies.
SvgParseResult SvgDocument::parseShared(const svg::PicturePtr& picture) {
    return parse(picture);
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
        cairo_surface_flush(target);
        unsigned char* data = cairo_image_surface_get_data(target);
        const int stride = cairo_image_surface_get_stride(target);
        unsigned char* region = data + static_cast<size_t>(top) * static_cast<size_t>(stride) +
                                static_cast<size_t>(left) * 4;
        if (cairo_get_operator(cr) == CAIRO_OPERATOR_OVER && data &&
            blank(region, static_cast<size_t>(w), static_cast<size_t>(h),
                  static_cast<size_t>(stride))) {
            // Drawn over nothing (a fresh raster): the page writes the pixels in place.
            if (!reel_svg_draw(m_drawing->handle, drawWidth, drawHeight, matrix, w, h, region,
                               stride)) {
                error = "the browser cannot draw the picture";
            } else {
                premultiply(region, static_cast<size_t>(w), static_cast<size_t>(h),
                            static_cast<size_t>(stride));
                cairo_surface_mark_dirty_rectangle(target, left, top, w, h);
            }
        } else {
            // Every byte is written by the page.
            std::unique_ptr<unsigned char[]> pixels(
                new unsigned char[static_cast<size_t>(w) * static_cast<size_t>(h) * 4]);
            if (!reel_svg_draw(m_drawing->handle, drawWidth, drawHeight, matrix, w, h, pixels.get(),
                               w * 4)) {
                error = "the browser cannot draw the picture";
            } else {
                premultiply(pixels.get(), static_cast<size_t>(w), static_cast<size_t>(h),
                            static_cast<size_t>(w) * 4);
                cairo_surface_t* image = cairo_image_surface_create_for_data(
                    pixels.get(), CAIRO_FORMAT_ARGB32, w, h, w * 4);
                cairo_identity_matrix(cr);
                cairo_set_source_surface(cr, image, left, top);
                cairo_paint(cr);
                cairo_surface_destroy(image);
            }
        }
    }
    cairo_restore(cr);
    if (error.empty() && cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_status(cr));
    }
    return error;
}

}  // namespace reel
