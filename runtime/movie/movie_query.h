#pragma once

// Read-only questions about a movie definition, for content checks and tools.

#include <string_view>

#include "runtime/movie/movie.h"

namespace reel {

// The placement under `name` in `clip` that covers `frame`, or null.
inline const Placement* placementOn(const Symbol& clip, std::string_view name, int frame) {
    for (const Placement& p : clip.placements) {
        if (p.name == name && frame >= p.firstFrame && frame <= p.lastFrame) {
            return &p;
        }
    }
    return nullptr;
}

// The symbol placed under `name` in `clip` on `frame`, or null.
inline const Symbol* symbolOn(const Movie& movie, const Symbol& clip, std::string_view name,
                              int frame) {
    const Placement* p = placementOn(clip, name, frame);
    if (!p || p->symbol < 0 || static_cast<size_t>(p->symbol) >= movie.symbols.size()) {
        return nullptr;
    }
    return &movie.symbols[static_cast<size_t>(p->symbol)];
}

}  // namespace reel
