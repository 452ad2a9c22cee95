#pragma once

// The bounds a movie file must keep. They are documented in docs/movie-format.md; the reader
// refuses anything past them before it allocates for it.

#include <cstddef>
#include <cstdint>

namespace reel::limits {

inline constexpr uint64_t kMiB = 1024 * 1024;

inline constexpr uint64_t kFileBytes = 256 * kMiB;     // the .reel file itself
inline constexpr uint64_t kEntries = 4096;             // archive entries
inline constexpr uint64_t kEntryBytes = 64 * kMiB;     // one entry, uncompressed
inline constexpr uint64_t kTotalBytes = 256 * kMiB;    // all entries, uncompressed
inline constexpr uint64_t kManifestBytes = 16 * kMiB;  // movie.json
inline constexpr size_t kAssetNameLength = 255;        // characters of an asset name
inline constexpr size_t kIdentifierLength = 128;       // characters of an identifier
inline constexpr size_t kJsonValues = 1000000;         // values of movie.json (its memory)
inline constexpr int kJsonDepth = 16;                  // nesting of JSON arrays and objects
inline constexpr size_t kSymbols = 20000;              // symbols of a movie
inline constexpr size_t kPlacements = 10000;           // placements of one symbol
inline constexpr size_t kKeys = 10000;                 // keys of one placement
inline constexpr size_t kFrameSounds = 10000;          // frame sounds of one clip
inline constexpr size_t kLibrarySounds = 4096;         // sound library entries
inline constexpr int kFrames = 100000;                 // frames of a clip
inline constexpr int kNestingDepth = 64;               // symbols in one chain of placements
inline constexpr double kPictureSize = 8192;           // picture and hit area width, height
inline constexpr int kStageSize = 8192;                // stage width, height
inline constexpr double kMinFrameRate = 1;
inline constexpr double kMaxFrameRate = 120;
inline constexpr double kCoordinate = 1e6;  // |x|, |y|, |scale|, |rotation|, ...

}  // namespace reel::limits
