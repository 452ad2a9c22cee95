/*
 * Recolours a premultiplied image in place by table lookup. Each call that has work to do builds
 * one 256-entry table per channel from the transform, then takes every visible pixel through the
 * same path: divide alpha out, look up the new channels, multiply the new alpha back in. The table
 * that divides alpha out does not depend on the transform, so it is built once and shared by later
 * calls.
 */
#include "runtime/render/color_pixels.h"

#include <array>
#include <cmath>

namespace reel {

namespace {

using Table = std::array<uint8_t, 256>;

Table channelTable(double multiplier, double offset) {
    Table t{};
    for (int v = 0; v < 256; ++v) {
        // Clamped while still a double, since a cast of an out-of-range value is undefined: with
        // multiplier 2 and offset 0, v = 200 gives 400 and is stored as 255.
        double out = std::round(v * multiplier + offset);
        t[static_cast<size_t>(v)] = static_cast<uint8_t>(out < 0     ? 0
                                                         : out > 255 ? 255
                                                                     : static_cast<int>(out));
    }
    return t;
}

// round(v * a / 255) for v, a in 0..255, exactly.
inline uint32_t premultiply(uint32_t v, uint32_t a) {
    // For v = 200, a = 128: t = 25728, then (25728 + 100) >> 8 = 100, the rounded 100.39.
    uint32_t t = v * a + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

void applyColorTransform(FrameBuffer& image, const ColorTransform& ct) {
    if (!image.valid() || ct.isIdentity()) {
        return;
    }
    const Table red = channelTable(ct.redMultiplier, ct.redOffset);
    const Table green = channelTable(ct.greenMultiplier, ct.greenOffset);
    const Table blue = channelTable(ct.blueMultiplier, ct.blueOffset);
    const Table alpha = channelTable(ct.alphaMultiplier, ct.alphaOffset);
    // unpremultiply[a][v] = round(v * 255 / a), for the pixels that are not opaque. Never
    // destroyed: the picture worker tints too, and may still be at it while the process exits.
    static const auto* unpremultiply = [] {
        auto* t = new std::array<std::array<uint8_t, 256>, 256>();
        for (uint32_t a = 1; a < 256; ++a) {
            for (uint32_t v = 0; v < 256; ++v) {
                // A channel greater than its alpha would pass 255, hence the clamp. Row 0 stays
                // zero and is not read, as pixels with alpha 0 are skipped.
                uint32_t u = (v * 255 + a / 2) / a;
                (*t)[a][v] = static_cast<uint8_t>(u > 255 ? 255 : u);
            }
        }
        return t;
    }();

    uint32_t* row = image.words();
    const size_t rowWords = static_cast<size_t>(image.stride()) / 4;
    for (int y = 0; y < image.height(); ++y, row += rowWords) {
        for (int x = 0; x < image.width(); ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) {
                continue;
            }
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 255) {
                const auto& un = (*unpremultiply)[a];
                r = un[r];
                g = un[g];
                b = un[b];
            }
            uint32_t na = alpha[a];
            uint32_t nr = red[r], ng = green[g], nb = blue[b];
            // A new alpha of 0 takes the colours to 0 as well, keeping the word premultiplied.
            if (na != 255) {
                nr = premultiply(nr, na);
                ng = premultiply(ng, na);
                nb = premultiply(nb, na);
            }
            row[x] = (na << 24) | (nr << 16) | (ng << 8) | nb;
        }
    }
    image.markDirty();
}

}  // namespace reel
