#include "runtime/render/affine_blit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reel {

namespace {

// Two channels at a time: the image word split into 0x00RR00BB and 0x00AA00GG lanes.
constexpr uint32_t kLanes = 0x00FF00FF;

// 0xAARRGGBB spread to 0x00AA00RR00GG00BB: four 16-bit lanes, room for a product.
inline uint64_t spread(uint32_t p) {
    uint64_t x = p;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}
inline uint32_t gather(uint64_t x) {
    x &= 0x00FF00FF00FF00FFull;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(x | (x >> 16));
}
// a + (b - a) * w / 256 in every lane, w in 0..256.
inline uint64_t lerp(uint64_t a, uint64_t b, uint64_t w) {
    return ((a * (256 - w) + b * w) >> 8) & 0x00FF00FF00FF00FFull;
}

// Each channel times m / 256, m in 0..256.
inline uint32_t scale256(uint32_t p, uint32_t m) {
    uint32_t rb = (((p & kLanes) * m) >> 8) & kLanes;
    uint32_t ag = ((((p >> 8) & kLanes) * m) >> 8) & kLanes;
    return rb | (ag << 8);
}

// Each channel times m / 255, rounded, m in 0..255.
inline uint32_t scale255(uint32_t p, uint32_t m) {
    uint32_t rb = (p & kLanes) * m + 0x00800080;
    rb = ((rb + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    uint32_t ag = ((p >> 8) & kLanes) * m + 0x00800080;
    ag = (ag + ((ag >> 8) & kLanes)) & ~kLanes;
    return rb | ag;
}

inline uint32_t over(uint32_t src, uint32_t dst) {
    return src + scale255(dst, 255 - (src >> 24));
}

// The open interval of x where lo < origin + slope * x < hi, intersected with [from, to).
void narrow(double origin, double slope, double lo, double hi, double& from, double& to) {
    if (std::abs(slope) < 1e-12) {
        if (!(origin > lo && origin < hi)) {
            to = from;
        }
        return;
    }
    double a = (lo - origin) / slope, b = (hi - origin) / slope;
    if (a > b) {
        std::swap(a, b);
    }
    from = std::max(from, a);
    to = std::min(to, b);
}

}  // namespace

void compositeAffine(FrameBuffer& target, const FrameBuffer& source, const Matrix& sourceToTarget,
                     double alpha, const PixelBox& clip, const PixelBox& only) {
    const int clipLeft = clip.left, clipTop = clip.top;
    const int clipRight = clip.left + clip.width, clipBottom = clip.top + clip.height;
    Matrix inv;
    if (!target.valid() || !source.valid() || !sourceToTarget.invert(inv) || !(alpha > 0)) {
        return;
    }
    const uint32_t opacity = static_cast<uint32_t>(std::lround(std::min(alpha, 1.0) * 256));
    const int sw = source.width(), sh = source.height();
    const Rect reach = sourceToTarget.map(Rect{-1, -1, sw + 2.0, sh + 2.0});
    // Rows are independent of one another: only those of `only` are drawn.
    const int top = std::max({clipTop, only.top, 0});
    const int bottom = std::min({clipBottom, only.top + only.height, target.height()});
    // In doubles until clamped to the target: the reach may lie far outside int range.
    const int y0 = static_cast<int>(std::clamp(std::floor(reach.y), double(top), double(bottom)));
    const int y1 = static_cast<int>(
        std::clamp(std::ceil(reach.y + reach.height), double(top), double(bottom)));
    const int xMin = std::max(clipLeft, 0), xMax = std::min(clipRight, target.width());
    const int onlyLeft = only.left, onlyRight = only.left + only.width;
    if (y0 >= y1 || xMin >= xMax || only.empty()) {
        return;
    }
    const uint32_t* src = source.words();
    const size_t srcStride = static_cast<size_t>(source.stride()) / 4;
    uint32_t* dstRow = target.words() + static_cast<size_t>(y0) * (target.stride() / 4);
    // Texel (i, j), or transparent beyond the source.
    auto texel = [&](int i, int j) -> uint32_t {
        if (i < 0 || j < 0 || i >= sw || j >= sh) {
            return 0;
        }
        return src[static_cast<size_t>(j) * srcStride + static_cast<size_t>(i)];
    };
    constexpr double kOne = 65536;
    const auto du = static_cast<int32_t>(std::lround(inv.a * kOne));
    const auto dv = static_cast<int32_t>(std::lround(inv.b * kOne));
    for (int y = y0; y < y1; ++y, dstRow += target.stride() / 4) {
        // The source point under the centre of pixel (x, y), minus half a texel so that the
        // integer part is the top-left of the four texels around it.
        const double cy = y + 0.5;
        const double u0 = inv.c * cy + inv.tx - 0.5 + inv.a * 0.5;
        const double v0 = inv.d * cy + inv.ty - 0.5 + inv.b * 0.5;
        // Where at least one of the four texels is inside the source.
        double from = xMin, to = xMax;
        narrow(u0, inv.a, -1, sw, from, to);
        narrow(v0, inv.b, -1, sh, from, to);
        const int xs = std::max(xMin, static_cast<int>(std::floor(from)));
        const int xe = std::min(xMax, static_cast<int>(std::ceil(to)));
        // Stepped from where the row starts within the clip, whatever part of it is drawn.
        const int xFirst = std::max(xs, onlyLeft), xEnd = std::min(xe, onlyRight);
        if (xFirst >= xEnd) {
            continue;
        }
        auto u = static_cast<int32_t>(std::lround((u0 + inv.a * xs) * kOne));
        auto v = static_cast<int32_t>(std::lround((v0 + inv.b * xs) * kOne));
        u = static_cast<int32_t>(u + static_cast<int64_t>(du) * (xFirst - xs));
        v = static_cast<int32_t>(v + static_cast<int64_t>(dv) * (xFirst - xs));
        for (int x = xFirst; x < xEnd; ++x, u += du, v += dv) {
            const int i = u >> 16, j = v >> 16;  // floor: arithmetic shift
            const uint32_t wx = (static_cast<uint32_t>(u) >> 8) & 0xFF;
            const uint32_t wy = (static_cast<uint32_t>(v) >> 8) & 0xFF;
            uint32_t tl, tr, bl, br;
            if (i >= 0 && j >= 0 && i + 1 < sw && j + 1 < sh) {
                const uint32_t* t = src + static_cast<size_t>(j) * srcStride + i;
                tl = t[0];
                tr = t[1];
                bl = t[srcStride];
                br = t[srcStride + 1];
            } else {
                tl = texel(i, j);
                tr = texel(i + 1, j);
                bl = texel(i, j + 1);
                br = texel(i + 1, j + 1);
            }
            if ((tl | tr | bl | br) == 0) {
                continue;
            }
            // Four equal texels (inside a flat colour, most of a drawing) interpolate to
            // themselves exactly.
            uint32_t s = tl == tr && tl == bl && tl == br
                             ? tl
                             : gather(lerp(lerp(spread(tl), spread(tr), wx),
                                           lerp(spread(bl), spread(br), wx), wy));
            if (opacity < 256) {
                s = scale256(s, opacity);
            }
            if (s == 0) {
                continue;
            }
            dstRow[x] = (s >> 24) == 0xFF ? s : over(s, dstRow[x]);
        }
    }
    target.markDirty();
}

}  // namespace reel
