#pragma once

// What a movie can cost once it plays, counted from its placements alone, before anything is
// built: the objects one instance of a symbol makes (through all its nesting), and the bytes of
// the picture rasters one frame of it can show. Faults name the symbol and the limit.

#include <cstdint>
#include <vector>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_manifest.h"

namespace reel {

struct SymbolCost {
    uint64_t objects = 0;      // itself and everything it places, however deep; saturating
    uint64_t rasterBytes = 0;  // pictures one frame can show, at its own scale; saturating
};

// Every symbol's index, each after all the symbols it places (by an explicit stack: no
// recursion, whatever the file). `movie` must be valid, as for symbolCosts.
std::vector<int> childrenFirst(const Movie& movie);

// The cost of every symbol, by index. `movie` must be valid: every placement resolved, no
// cycles (as the manifest reader leaves it).
std::vector<SymbolCost> symbolCosts(const Movie& movie);

// Adds a fault for the first symbol past a limit of movie_limits.h, led by the symbol's
// position in movie.json when `where` is given (parseManifest runs it so).
void checkMovieBudget(const Movie& movie, Faults& faults, const SymbolPosition& where = {});

}  // namespace reel
