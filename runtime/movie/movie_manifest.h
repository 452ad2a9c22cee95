#pragma once

// movie.json: parsing with full validation, the nesting check, and writing. The only public
// header of the manifest code, which is the only place that knows JSON.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_faults.h"

namespace reel {

// Where a value stands in movie.json: 1-based line and column, the column counted in bytes (as
// the JSON parser's own positions are). Line 0: not known.
struct ManifestPosition {
    uint32_t line = 0;
    uint32_t column = 0;
};

// An asset the manifest refers to, and where (for messages).
struct AssetUse {
    std::string path;
    std::string place;
};

// Parses and validates `text`. When no fault is added, `movie` holds everything but the asset
// bytes and `uses` lists every asset referenced (each path once); with faults, `movie` is
// unspecified but `uses` still lists the references that could be read, so that their
// presence can be checked too. A movie without faults is then judged by checkNesting and
// checkMovieBudget. A fault about a value of the text starts with its position,
// "movie.json:LINE:COLUMN: ".
void parseManifest(std::string_view text, Movie& movie, std::vector<AssetUse>& uses,
                   Faults& faults);

// Where the object of symbol `index` starts in movie.json. Asked only for a fault, so that a
// movie without faults never looks a position up.
using SymbolPosition = std::function<ManifestPosition(size_t index)>;

// Adds a fault for every symbol that contains itself and for placements nested deeper than
// limits::kNestingDepth. parseManifest runs it on every movie it reads; a movie built in code
// can run it before it is played or written. Placements that name no symbol are skipped.
// `where`, when given, leads the faults about each symbol with its position.
void checkNesting(const Movie& movie, Faults& faults, const SymbolPosition& where = {});

// How a fault about symbol `index` is placed: "movie.json:LINE:COLUMN: " from `where`, when it
// is given, then `place`.
std::string atSymbol(const SymbolPosition& where, size_t index, std::string_view place);

// The manifest of `movie`, which parseManifest reads back as the same movie when `movie` is
// valid. Never throws for a movie that is not valid; the result then fails to parse.
std::string writeManifest(const Movie& movie);

}  // namespace reel
