#include "platform/sdl/sdl_compositor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace reel {

namespace {

// A texture no frame drew for this many frames (two seconds) is let go, unless it holds the
// only copy of its raster's pixels; the raster stays cached (its pixels packed), so a picture
// that comes back is only unpacked and uploaded again.
constexpr uint64_t kUnusedFrames = 48;

SDL_Color rgb(uint32_t color) {
    return {static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
            static_cast<Uint8>(color), 255};
}

// Over, for premultiplied colours (cairo's).
SDL_BlendMode premultipliedOver() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// The pixels of `image` a texture holds: its inked box and one transparent pixel around it
// where the image has one, so that a quad of that box filters its edges as the whole image's
// would. The rest is transparent and changes nothing drawn over.
PixelBox textureBox(const Raster& raster) {
    const PixelBox& inked = raster.inked;
    if (inked.empty()) {
        return {0, 0, 1, 1};
    }
    const int left = std::max(0, inked.left - 1), top = std::max(0, inked.top - 1);
    const int right = std::min(raster.image.width(), inked.left + inked.width + 1);
    const int bottom = std::min(raster.image.height(), inked.top + inked.height + 1);
    return {left, top, right - left, bottom - top};
}

const uint32_t* boxWords(const FrameBuffer& image, const PixelBox& box) {
    return image.words() +
           static_cast<size_t>(box.top) * (static_cast<size_t>(image.stride()) / 4) +
           static_cast<size_t>(box.left);
}

// Premultiplied ARGB to straight alpha, for renderers without custom blending.
std::vector<uint32_t> straightAlpha(const FrameBuffer& image, const PixelBox& box) {
    std::vector<uint32_t> out(static_cast<size_t>(box.width) * static_cast<size_t>(box.height));
    const uint32_t* row = boxWords(image, box);
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    size_t at = 0;
    for (int y = 0; y < box.height; ++y, row += rowWords) {
        for (int x = 0; x < box.width; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            if (a == 0 || a == 255) {
                out[at++] = a == 0 ? 0 : p;
                continue;
            }
            auto channel = [&](int shift) {
                return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
            };
            out[at++] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    return out;
}

// At the raster's own scale on whole pixels, every output pixel samples a raster pixel at its
// centre, where the nearest pixel is what interpolating gives: the same picture, at a fraction
// of the cost on a software GPU.
bool copiedAsItIs(const Matrix& r) {
    return r.a == 1 && r.d == 1 && r.b == 0 && r.c == 0 && r.tx == std::floor(r.tx) &&
           r.ty == std::floor(r.ty);
}

}  // namespace

SdlCompositor::SdlCompositor(SDL_Renderer* renderer, size_t unusedBytes)
    : m_renderer(renderer), m_unusedBytes(unusedBytes) {}

SdlCompositor::~SdlCompositor() {
    dropTextures();
}

void SdlCompositor::dropTextures() {
    for (auto& [serial, t] : m_textures) {
        SDL_DestroyTexture(t.texture);
    }
    m_textures.clear();
    m_bytes = 0;
    if (m_canvas) {
        SDL_DestroyTexture(m_canvas);
        m_canvas = nullptr;
    }
    redrawAll();
}

SDL_Texture* SdlCompositor::canvas(int width, int height) {
    if (m_canvas && m_canvasWidth == width && m_canvasHeight == height) {
        return m_canvas;
    }
    if (m_canvas) {
        SDL_DestroyTexture(m_canvas);
        m_canvas = nullptr;
    }
    if (m_canvasRefused || SDL_RenderTargetSupported(m_renderer) != SDL_TRUE) {
        m_canvasRefused = true;
        return nullptr;
    }
    m_canvas = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
    if (!m_canvas) {
        m_canvasRefused = true;
        return nullptr;
    }
    // Shown as it is: every pixel of it is opaque.
    SDL_SetTextureBlendMode(m_canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_canvas, SDL_ScaleModeNearest);
    m_canvasWidth = width;
    m_canvasHeight = height;
    m_canvasFresh = true;  // holds nothing yet: drawn whole
    return m_canvas;
}

const SdlCompositor::Texture* SdlCompositor::textureOf(const RasterPtr& raster,
                                                       PictureCache* cache) {
    auto found = m_textures.find(raster->serial);
    if (found != m_textures.end() && !found->second.raster.expired()) {
        found->second.lastFrame = m_frame;
        found->second.ahead = false;
        return &found->second;
    }
    if (cache) {
        cache->restorePixels(raster);  // its texture was lost
    }
    const FrameBuffer& image = raster->image;
    const PixelBox box = textureBox(*raster);
    SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, box.width, box.height);
    if (!texture) {
        return nullptr;
    }
    if (!m_blendChecked) {
        m_blendChecked = true;
        m_premultiplied = SDL_SetTextureBlendMode(texture, premultipliedOver()) == 0;
    }
    int uploaded;
    if (m_premultiplied) {
        SDL_SetTextureBlendMode(texture, premultipliedOver());
        uploaded = SDL_UpdateTexture(texture, nullptr, boxWords(image, box), image.stride());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const std::vector<uint32_t> straight = straightAlpha(image, box);
        uploaded = SDL_UpdateTexture(texture, nullptr, straight.data(), box.width * 4);
    }
    if (uploaded != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    if (found != m_textures.end()) {
        dropTexture(found);
    }
    const size_t bytes = static_cast<size_t>(box.width) * static_cast<size_t>(box.height) * 4;
    auto made = m_textures.emplace(raster->serial, Texture{raster, texture, box, bytes, m_frame});
    m_bytes += bytes;
    if (cache) {
        // The texture holds the pixels now; the cache makes them again if they are asked for.
        cache->discardPixels(raster);
    }
    return &made.first->second;
}

bool SdlCompositor::upload(const RasterPtr& raster, PictureCache* cache) {
    if (!raster) {
        return true;
    }
    if (auto found = m_textures.find(raster->serial);
        found != m_textures.end() && !found->second.raster.expired()) {
        return true;
    }
    const Texture* made = textureOf(raster, cache);
    if (made) {
        m_textures[raster->serial].ahead = true;
    }
    return made != nullptr;
}

size_t SdlCompositor::uploadOffered(PictureCache& cache, const std::function<bool()>& timeLeft) {
    for (RasterPtr& raster : cache.takeOffered()) {
        m_offered.push_back(raster);
    }
    size_t done = 0, uploaded = 0;
    for (; done < m_offered.size() && timeLeft(); ++done) {
        if (const RasterPtr raster = m_offered[done].lock()) {
            uploaded += !m_textures.contains(raster->serial) && upload(raster, &cache);
        }
    }
    m_offered.erase(m_offered.begin(), m_offered.begin() + static_cast<std::ptrdiff_t>(done));
    return uploaded;
}

void SdlCompositor::dropUnused() {
    std::vector<std::pair<uint64_t, uint64_t>> unused;  // (last frame drawn, serial)
    size_t unusedBytes = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        const Texture& t = it->second;
        const RasterPtr raster = t.raster.lock();
        // A raster whose pixels only its texture holds (none packed) keeps it for as long as
        // it is cached: else it would be drawn from its SVG again when it comes back.
        const bool only = raster && raster->discarded.on && raster->packed.empty();
        if (!raster || (!only && t.lastFrame + kUnusedFrames < m_frame)) {
            it = dropTexture(it);
            continue;
        }
        // One uploaded ahead waits for the frame that shows it, however much waits beside it.
        if (!only && t.lastFrame != m_frame && !t.ahead) {
            unused.emplace_back(t.lastFrame, it->first);
            unusedBytes += t.bytes;
        }
        ++it;
    }
    if (unusedBytes > m_unusedBytes) {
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
}

std::unordered_map<uint64_t, SdlCompositor::Texture>::iterator SdlCompositor::dropTexture(
    std::unordered_map<uint64_t, Texture>::iterator it) {
    SDL_DestroyTexture(it->second.texture);
    m_bytes -= it->second.bytes;
    return m_textures.erase(it);
}

void SdlCompositor::redrawAll() {
    m_damage.redrawAll();
    // A new size or an exposed window may come with other buffers: they are tried again.
    m_back = BackBuffer::Unknown;
    m_keptSeen = 0;
    m_markLeft = 0;
}

bool SdlCompositor::checkMark() {
    if (m_back != BackBuffer::Unknown || m_markLeft == 0) {
        return false;
    }
    uint32_t word = 0;
    const SDL_Rect corner{0, 0, 1, 1};
    const bool kept =
        SDL_RenderReadPixels(m_renderer, &corner, SDL_PIXELFORMAT_ARGB8888, &word, 4) == 0 &&
        word == m_markLeft;
    m_markLeft = 0;
    if (!kept) {
        m_back = BackBuffer::Lost;
    } else if (++m_keptSeen == 2) {
        m_back = BackBuffer::Kept;
        return true;
    }
    return false;
}

void SdlCompositor::leaveMark() {
    // Two dark colours in turn at the first pixel, for one frame each.
    static const uint32_t kMarks[2] = {0xFF010203u, 0xFF030201u};
    const uint32_t mark = kMarks[m_keptSeen % 2];
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, static_cast<Uint8>(mark >> 16),
                           static_cast<Uint8>(mark >> 8), static_cast<Uint8>(mark), 255);
    const SDL_Rect corner{0, 0, 1, 1};
    if (SDL_RenderFillRect(m_renderer, &corner) == 0) {
        m_markLeft = mark;
    }
}

bool SdlCompositor::draw(const FramePlan& plan, int width, int height) {
    ++m_frame;
    m_drawn.clear();
    // Every texture the frame shows is in use, drawn anew or kept from the frames before.
    for (const DrawItem& item : plan.items) {
        if (auto it = m_textures.find(item.raster->serial); it != m_textures.end()) {
            it->second.lastFrame = m_frame;
        }
    }
    const std::vector<DamageItem> items = damageItems(plan.items);
    std::vector<PixelBox> rects =
        m_damage.changed(width, height, plan.stageBox(), plan.stageCovered ? 1 : 0, items);
    if (rects.empty()) {
        dropUnused();
        return true;
    }
    const bool keptNow = checkMark();
    SDL_Texture* target = m_back == BackBuffer::Lost ? canvas(width, height) : nullptr;
    if (target && SDL_SetRenderTarget(m_renderer, target) != 0) {
        SDL_DestroyTexture(m_canvas);
        m_canvas = target = nullptr;
        m_canvasRefused = true;
    }
    // Whole where nothing is kept to draw over, and over the mark the last frame left.
    if (m_back == BackBuffer::Unknown || keptNow ||
        (target ? m_canvasFresh : m_back == BackBuffer::Lost)) {
        rects = {{0, 0, width, height}};
    }
    m_canvasFresh = false;
    std::vector<PixelBox> reaches;
    reaches.reserve(items.size());
    for (const DamageItem& item : items) {
        reaches.push_back(FrameDamage::reach(item));
    }
    bool drawn = true;
    for (const PixelBox& rect : rects) {
        if (!drawIn(plan, rect, reaches)) {
            drawn = false;
            break;
        }
    }
    if (target) {
        SDL_SetRenderTarget(m_renderer, nullptr);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        if (drawn) {
            drawn = SDL_RenderCopy(m_renderer, target, nullptr, nullptr) == 0;
        }
    }
    if (drawn && m_back == BackBuffer::Unknown) {
        leaveMark();
    }
    SDL_RenderSetClipRect(m_renderer, nullptr);
    dropUnused();
    if (!drawn) {
        m_damage.redrawAll();
        return false;
    }
    m_drawn = std::move(rects);
    return true;
}

bool SdlCompositor::drawIn(const FramePlan& plan, const PixelBox& rect,
                           const std::vector<PixelBox>& reaches) {
    const SDL_Rect all{rect.left, rect.top, rect.width, rect.height};
    SDL_RenderSetClipRect(m_renderer, &all);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    const SDL_Color bar = rgb(kBarColor);
    SDL_SetRenderDrawColor(m_renderer, bar.r, bar.g, bar.b, 255);
    SDL_RenderFillRect(m_renderer, &all);
    const PixelBox inStage = intersection(rect, plan.stageBox());
    if (inStage.empty()) {
        return true;
    }
    const SDL_Rect stage{inStage.left, inStage.top, inStage.width, inStage.height};
    if (!plan.stageCovered) {
        const SDL_Color white = rgb(kStageColor);
        SDL_SetRenderDrawColor(m_renderer, white.r, white.g, white.b, 255);
        SDL_RenderFillRect(m_renderer, &stage);
    }
    SDL_RenderSetClipRect(m_renderer, &stage);
    for (size_t i = 0; i < plan.items.size(); ++i) {
        if (intersects(reaches[i], inStage) && !drawItem(plan.items[i], plan.cache)) {
            return false;
        }
    }
    return true;
}

bool SdlCompositor::drawItem(const DrawItem& item, PictureCache* cache) {
    static const int kQuad[6] = {0, 1, 2, 1, 3, 2};
    const Texture* texture = textureOf(item.raster, cache);
    if (!texture) {
        return false;
    }
    // The quad of the texture's box, in raster pixels.
    const double x0 = texture->box.left, y0 = texture->box.top;
    const double w = texture->box.width, h = texture->box.height;
    const Matrix& r = item.r;
    SDL_SetTextureScaleMode(texture->texture,
                            copiedAsItIs(r) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    const auto level = static_cast<Uint8>(std::lround(std::clamp(item.alpha, 0.0, 1.0) * 255));
    const SDL_Color tint =
        m_premultiplied ? SDL_Color{level, level, level, level} : SDL_Color{255, 255, 255, level};
    SDL_Vertex v[4];
    const double corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        r.apply(x0 + corners[i][0], y0 + corners[i][1], x, y);
        v[i].position = {static_cast<float>(x), static_cast<float>(y)};
        v[i].color = tint;
        v[i].tex_coord = {static_cast<float>(corners[i][0] / w),
                          static_cast<float>(corners[i][1] / h)};
    }
    return SDL_RenderGeometry(m_renderer, texture->texture, v, 4, kQuad, 6) == 0;
}

}  // namespace reel
