#pragma once

// movie.json: parsing with full validation, the nesting check, and writing. The only public
// header of the manifest code, which is the only place that knows JSON.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"

namespace reel {

// An asset the manifest refers to, and where (for messages).
struct AssetUse {
    std::string path;
    std::string place;
};

// Parses and validates `text`. When no fault is added, `movie` holds everything but the asset
// bytes and `uses` lists every asset referenced (each path once); with faults, `movie` is
// unspecified but `uses` still lists the references that could be read, so that their
// presence can be checked too.
void parseManifest(std::string_view text, Movie& movie, std::vector<AssetUse>& uses,
                   Faults& faults);

// Adds a fault for every symbol that contains itself and for placements nested deeper than
// limits::kNestingDepth. parseManifest runs it on every movie it reads; a movie built in code
// can run it before it is played or written. Placements that name no symbol are skipped.
void checkNesting(const Movie& movie, Faults& faults);

// The manifest of `movie`, which parseManifest reads back as the same movie when `movie` is
// valid. Never throws for a movie that is not valid; the result then fails to parse.
std::string writeManifest(const Movie& movie);

}  // namespace reel
