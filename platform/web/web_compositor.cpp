#include "platform/web/web_compositor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

extern "C" {
// The page's side (platform/web/library_compositor.js).
int reel_compose_start(int wanted);
int reel_compose_generation();  // 0 while the context is lost
int reel_compose_texture(double id, const void* pixels, int width, int height);
void reel_compose_drop(double id);
int reel_compose_begin(int width, int height, int bar, int stage, int left, int top, int stageWidth,
                       int stageHeight);
void reel_compose_quad(double id, double a, double b, double c, double d, double tx, double ty,
                       double alpha, int nearest);
void reel_compose_end();
int reel_compose_put(const void* pixels, int width, int height, int left, int top, int boxWidth,
                     int boxHeight);
}

namespace reel {

namespace {

static_assert(std::endian::native == std::endian::little);

// A texture no frame drew for this many frames (two seconds) is let go; the raster stays cached,
// so a picture that comes back is only uploaded again.
constexpr uint64_t kUnusedFrames = 48;
// One uploaded ahead of its frame (a load's first frame) waits this long for it.
constexpr uint64_t kAheadFrames = 4 * kUnusedFrames;

// The pixels of a raster a texture holds: its inked box and one transparent pixel around it,
// beyond the raster's own where the ink reaches its edge, so that a quad of that box filters its
// edges as the whole image's would (fading to transparent beyond it, as the software renderer
// draws it). The rest is transparent and changes nothing drawn over.
PixelBox textureBox(const Raster& raster) {
    const PixelBox& inked = raster.inked;
    if (inked.empty()) {
        return {0, 0, 1, 1};
    }
    return {inked.left - 1, inked.top - 1, inked.width + 2, inked.height + 2};
}

// Premultiplied ARGB words (B, G, R, A in memory) to straight RGBA bytes, as canvas 2D's
// ImageData takes them.
uint32_t straightRgba(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) {
        return 0;
    }
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (a != 255) {
        r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
        g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
        b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
    }
    return (a << 24) | (b << 16) | (g << 8) | r;
}

// At the raster's own scale, neither turned nor mirrored, a picture is copied to whole pixels,
// as the software renderer copies it: sharp, and every output pixel is a texel, which the
// nearest texel gives exactly.
bool snapToPixels(Matrix& r) {
    constexpr double eps = 1e-6;
    if (std::abs(r.a - 1) < eps && std::abs(r.d - 1) < eps && std::abs(r.b) < eps &&
        std::abs(r.c) < eps) {
        r = {1, 0, 0, 1, std::round(r.tx), std::round(r.ty)};
        return true;
    }
    return false;
}

}  // namespace

WebCompositor::WebCompositor(size_t unusedBytes) : m_unusedBytes(unusedBytes) {}

WebCompositor::~WebCompositor() {
    for (const auto& [serial, texture] : m_textures) {
        reel_compose_drop(static_cast<double>(serial));
    }
}

WebComposite WebCompositor::start(WebComposite wanted) {
    forgetTextures();
    m_kind = static_cast<WebComposite>(reel_compose_start(static_cast<int>(wanted)));
    m_generation = reel_compose_generation();
    return m_kind;
}

bool WebCompositor::composites() const {
    return m_kind == WebComposite::WebGl || m_kind == WebComposite::Canvas2d;
}

bool WebCompositor::contextKept() {
    const int generation = reel_compose_generation();
    if (generation != m_generation) {
        forgetTextures();
        m_generation = generation;
    }
    return generation != 0;
}

void WebCompositor::forgetTextures() {
    m_textures.clear();
    m_bytes = 0;
}

const WebCompositor::Texture* WebCompositor::textureOf(const RasterPtr& raster, bool ahead) {
    auto found = m_textures.find(raster->serial);
    if (found != m_textures.end() && !found->second.raster.expired()) {
        if (!ahead) {
            found->second.lastFrame = m_frame;
            found->second.ahead = false;
        }
        return &found->second;
    }
    if (found != m_textures.end()) {
        dropTexture(found);  // a serial is never reused: only its raster went
    }
    const PixelBox box = textureBox(*raster);
    const FrameBuffer& image = raster->image;
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    const bool inside = box.left >= 0 && box.top >= 0 && box.left + box.width <= image.width() &&
                        box.top + box.height <= image.height();
    const void* pixels = nullptr;
    if (inside && m_kind == WebComposite::WebGl && box.width == static_cast<int>(rowWords)) {
        pixels = image.words() + static_cast<size_t>(box.top) * rowWords;  // as it is
    } else {
        // The page takes rows packed, transparent beyond the raster; canvas 2D takes straight
        // colour.
        m_rows.assign(static_cast<size_t>(box.width) * static_cast<size_t>(box.height), 0);
        const int x0 = std::max(box.left, 0), x1 = std::min(box.left + box.width, image.width());
        const int y0 = std::max(box.top, 0), y1 = std::min(box.top + box.height, image.height());
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            const uint32_t* row = image.words() + static_cast<size_t>(y) * rowWords;
            uint32_t* to =
                m_rows.data() + static_cast<size_t>(y - box.top) * box.width + (x0 - box.left);
            if (m_kind == WebComposite::Canvas2d) {
                std::transform(row + x0, row + x1, to, straightRgba);
            } else {
                std::memcpy(to, row + x0, static_cast<size_t>(x1 - x0) * 4);
            }
        }
        pixels = m_rows.data();
    }
    const bool made =
        reel_compose_texture(static_cast<double>(raster->serial), pixels, box.width, box.height);
    if (m_rows.capacity() > (1u << 20)) {
        m_rows = {};  // a large scratch is not kept between rasters
    }
    if (!made) {
        return nullptr;
    }
    const size_t bytes = static_cast<size_t>(box.width) * static_cast<size_t>(box.height) * 4;
    auto it = m_textures.emplace(raster->serial, Texture{raster, box, bytes, m_frame, ahead}).first;
    m_bytes += bytes;
    return &it->second;
}

void WebCompositor::upload(const RasterPtr& raster) {
    if (raster && composites() && contextKept() && !raster->inked.empty()) {
        textureOf(raster, true);
    }
}

WebCompositor::Textures::iterator WebCompositor::dropTexture(Textures::iterator it) {
    reel_compose_drop(static_cast<double>(it->first));
    m_bytes -= it->second.bytes;
    return m_textures.erase(it);
}

void WebCompositor::dropUnused() {
    std::vector<std::pair<uint64_t, uint64_t>> unused;  // (last frame drawn, serial)
    size_t unusedBytes = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const Texture& t = it->second;
        if (t.raster.expired() ||
            t.lastFrame + (t.ahead ? kAheadFrames : kUnusedFrames) < m_frame) {
            it = dropTexture(it);
            continue;
        }
        if (t.lastFrame != m_frame && !t.ahead) {
            unused.emplace_back(t.lastFrame, it->first);
            unusedBytes += t.bytes;
        }
        ++it;
    }
    if (unusedBytes <= m_unusedBytes) {
        return;
    }
    std::sort(unused.begin(), unused.end());
    for (const auto& [lastFrame, serial] : unused) {
        if (unusedBytes <= m_unusedBytes) {
            break;
        }
        const auto it = m_textures.find(serial);
        unusedBytes -= it->second.bytes;
        dropTexture(it);
    }
}

bool WebCompositor::draw(const FramePlan& plan, int width, int height) {
    if (!composites() || !contextKept()) {
        return false;
    }
    ++m_frame;
    const StageMapping& m = plan.mapping;
    if (!reel_compose_begin(width, height, static_cast<int>(kBarColor),
                            plan.stageCovered ? -1 : static_cast<int>(kStageColor), m.left, m.top,
                            m.width, m.height)) {
        return false;
    }
    bool drawn = true;
    for (const DrawItem& item : plan.items) {
        const Texture* texture = textureOf(item.raster);
        if (!texture) {
            drawn = false;
            break;
        }
        // The texture's own pixels to output pixels.
        Matrix r = item.r;
        const bool copied = snapToPixels(r);
        const Matrix q = r * Matrix{1,
                                    0,
                                    0,
                                    1,
                                    static_cast<double>(texture->box.left),
                                    static_cast<double>(texture->box.top)};
        reel_compose_quad(static_cast<double>(item.raster->serial), q.a, q.b, q.c, q.d, q.tx, q.ty,
                          std::clamp(item.alpha, 0.0, 1.0), copied ? 1 : 0);
    }
    reel_compose_end();
    dropUnused();
    return drawn;
}

bool WebCompositor::put(const uint32_t* words, int stride, int width, int height,
                        const PixelBox& box) {
    if (m_kind == WebComposite::None || !contextKept()) {
        return false;
    }
    const int left = std::clamp(box.left, 0, width), top = std::clamp(box.top, 0, height);
    const int right = std::clamp(box.left + box.width, left, width);
    const int bottom = std::clamp(box.top + box.height, top, height);
    const int w = right - left, h = bottom - top;
    const size_t rowWords = static_cast<size_t>(stride) / 4;
    // Packed rows; canvas 2D takes R, G, B, A (the frame is opaque: straight and premultiplied
    // are the same), WebGL the words as they are.
    m_rows.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint32_t* to = m_rows.data();
    for (int y = top; y < bottom; ++y, to += w) {
        const uint32_t* row = words + static_cast<size_t>(y) * rowWords + static_cast<size_t>(left);
        if (m_kind == WebComposite::WebGl) {
            std::memcpy(to, row, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            to[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
    }
    return reel_compose_put(m_rows.data(), width, height, left, top, w, h) != 0;
}

}  // namespace reel
