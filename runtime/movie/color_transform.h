#pragma once

#include <cstdint>

namespace reel {

// Per-channel multiplier and offset: out = in * multiplier + offset, channels 0..255.
struct ColorTransform {
    double redMultiplier = 1;
    double greenMultiplier = 1;
    double blueMultiplier = 1;
    double alphaMultiplier = 1;
    double redOffset = 0;
    double greenOffset = 0;
    double blueOffset = 0;
    double alphaOffset = 0;

    bool operator==(const ColorTransform&) const = default;

    bool isIdentity() const { return *this == ColorTransform{}; }

    // Colour `rgb` (0xRRGGBB) at `amount` (0..1): each of red, green and blue x becomes
    // (1 - amount) * x + amount * c; transparency is left alone.
    static ColorTransform tint(uint32_t rgb, double amount);

    // A flat colour: the tint of `rgb` at amount 1.
    static ColorTransform flat(uint32_t rgb) { return tint(rgb, 1.0); }

    // The colour the offsets add, joined into 0xRRGGBB (each offset clamped to 0..255).
    uint32_t offsetColor() const;

    // This transform applied after `inner` (the colour of a child inside this object).
    ColorTransform concat(const ColorTransform& inner) const;
};

}  // namespace reel
