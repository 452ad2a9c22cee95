/*
 * Works out colour transforms channel by channel: a tint becomes multipliers and offsets, the
 * offsets read back as one packed colour, and two transforms fold into one.
 */
#include "runtime/movie/color_transform.h"

#include <algorithm>
#include <cmath>

namespace reel {

ColorTransform ColorTransform::tint(uint32_t rgb, double amount) {
    amount = std::clamp(amount, 0.0, 1.0);
    ColorTransform t;
    t.redMultiplier = t.greenMultiplier = t.blueMultiplier = 1.0 - amount;
    t.redOffset = amount * ((rgb >> 16) & 0xFF);
    t.greenOffset = amount * ((rgb >> 8) & 0xFF);
    t.blueOffset = amount * (rgb & 0xFF);
    return t;
}

uint32_t ColorTransform::offsetColor() const {
    // Rounds, then clamps, so that no channel spills into its neighbour: a red offset of 127.5
    // (0xFF0000 at amount 0.5) gives 128.
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

ColorTransform ColorTransform::concat(const ColorTransform& inner) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * inner.redMultiplier;
    r.greenMultiplier = greenMultiplier * inner.greenMultiplier;
    r.blueMultiplier = blueMultiplier * inner.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * inner.alphaMultiplier;
    // The inner offset is scaled too: 100 under multiplier 0.5 and offset 20 gives 70, so the
    // operands cannot be swapped.
    r.redOffset = inner.redOffset * redMultiplier + redOffset;
    r.greenOffset = inner.greenOffset * greenMultiplier + greenOffset;
    r.blueOffset = inner.blueOffset * blueMultiplier + blueOffset;
    r.alphaOffset = inner.alphaOffset * alphaMultiplier + alphaOffset;
    return r;
}

}  // namespace reel
