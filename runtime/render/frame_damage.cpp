#include "runtime/render/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace reel {

namespace {

// Output pixels that filtering may touch beyond a raster's mapped corners: the bilinear
// sampling of an edge and the rounding of a raster's size up to whole pixels.
constexpr int kSpread = 2;

// Where merged rectangles would cover more than this share of the clip, the clip is redrawn
// whole: one pass costs less than several that overlap.
constexpr double kWholeShare = 0.7;

constexpr double kFar = 1 << 24;

long long area(const PixelBox& b) {
    return b.empty() ? 0 : static_cast<long long>(b.width) * b.height;
}

PixelBox hull(const PixelBox& a, const PixelBox& b) {
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

bool sameLook(const DamageItem& a, const DamageItem& b) {
    return a.serial == b.serial && a.r == b.r && a.width == b.width && a.height == b.height &&
           a.alpha == b.alpha;
}

// Overlapping rectangles joined; then, while there are too many, the two whose hull adds the
// least; the clip alone once they cover most of it (or there are very many).
std::vector<PixelBox> merged(std::vector<PixelBox> rects, const PixelBox& clip) {
    constexpr size_t kManyRects = 256;
    if (rects.size() > kManyRects) {
        return {clip};
    }
    while (true) {
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < rects.size(); ++i) {
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    if (intersects(rects[i], rects[j])) {
                        rects[i] = hull(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<long>(j));
                        joined = true;
                        --j;
                    }
                }
            }
        }
        if (rects.size() <= FrameDamage::kMaxRects) {
            break;
        }
        size_t bi = 0, bj = 1;
        long long least = std::numeric_limits<long long>::max();
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long long added =
                    area(hull(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (added < least) {
                    least = added;
                    bi = i;
                    bj = j;
                }
            }
        }
        // The hull may overlap a third rectangle: the next pass joins them.
        rects[bi] = hull(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
    long long covered = 0;
    for (const PixelBox& r : rects) {
        covered += area(r);
    }
    if (static_cast<double>(covered) > kWholeShare * static_cast<double>(area(clip))) {
        return {clip};
    }
    return rects;
}

}  // namespace

bool intersects(const PixelBox& a, const PixelBox& b) {
    return !intersection(a, b).empty();
}

PixelBox intersection(const PixelBox& a, const PixelBox& b) {
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.left + a.width, b.left + b.width);
    const int bottom = std::min(a.top + a.height, b.top + b.height);
    if (right <= left || bottom <= top) {
        return {};
    }
    return {left, top, right - left, bottom - top};
}

PixelBox FrameDamage::reach(const DamageItem& item) {
    const Rect mapped =
        item.r.map(Rect{0, 0, static_cast<double>(item.width), static_cast<double>(item.height)});
    // Far beyond any output (and never beyond int): clamped, then cut to the clip.
    auto clamp = [](double v) { return std::clamp(v, -kFar, kFar); };
    if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y) || !std::isfinite(mapped.width) ||
        !std::isfinite(mapped.height)) {
        return {-(1 << 24), -(1 << 24), 1 << 25, 1 << 25};  // anywhere
    }
    const int left = static_cast<int>(std::floor(clamp(mapped.x))) - kSpread;
    const int top = static_cast<int>(std::floor(clamp(mapped.y))) - kSpread;
    const int right = static_cast<int>(std::ceil(clamp(mapped.x + mapped.width))) + kSpread;
    const int bottom = static_cast<int>(std::ceil(clamp(mapped.y + mapped.height))) + kSpread;
    return {left, top, right - left, bottom - top};
}

std::vector<PixelBox> FrameDamage::changed(int width, int height, const PixelBox& clip,
                                           uint64_t backdrop,
                                           const std::vector<DamageItem>& items) {
    std::vector<Drawn> now;
    now.reserve(items.size());
    for (const DamageItem& item : items) {
        now.push_back({item, intersection(reach(item), clip)});
    }
    const bool whole = m_whole || width != m_width || height != m_height || clip != m_clip ||
                       backdrop != m_backdrop;
    m_whole = false;
    m_width = width;
    m_height = height;
    m_clip = clip;
    m_backdrop = backdrop;
    std::vector<Drawn> last = std::move(m_last);
    m_last = std::move(now);
    if (whole) {
        return {{0, 0, width, height}};
    }

    std::unordered_map<const void*, size_t> lastOf;
    for (size_t j = 0; j < last.size(); ++j) {
        lastOf[last[j].item.source] = j;
    }
    std::vector<PixelBox> rects;
    auto damage = [&rects](const PixelBox& box) {
        if (!box.empty()) {
            rects.push_back(box);
        }
    };
    std::vector<bool> matched(last.size(), false);
    std::vector<std::pair<size_t, size_t>> kept;  // (now, last) of the items in both, in order
    for (size_t i = 0; i < m_last.size(); ++i) {
        const Drawn& d = m_last[i];
        auto it = lastOf.find(d.item.source);
        if (it == lastOf.end() || matched[it->second]) {
            damage(d.box);
            continue;
        }
        const Drawn& before = last[it->second];
        matched[it->second] = true;
        kept.emplace_back(i, it->second);
        if (!sameLook(d.item, before.item)) {
            damage(before.box);
            damage(d.box);
        }
    }
    for (size_t j = 0; j < last.size(); ++j) {
        if (!matched[j]) {
            damage(last[j].box);
        }
    }
    // Of two items whose order turned, at least one changed its rank among the kept: redrawing
    // where it is redraws where they overlap.
    std::vector<size_t> order(kept.size());
    for (size_t k = 0; k < kept.size(); ++k) {
        order[k] = kept[k].second;
    }
    std::vector<size_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < kept.size(); ++k) {
        if (order[k] != sorted[k]) {
            damage(m_last[kept[k].first].box);
        }
    }
    if (rects.empty()) {
        return {};
    }
    return merged(std::move(rects), clip);
}

}  // namespace reel
