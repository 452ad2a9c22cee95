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

// What a movie may cost once it plays, checked before any of it is built.
inline constexpr uint64_t kObjects = 100000;               // objects one root instance makes
inline constexpr uint64_t kFrameRasterBytes = 256 * kMiB;  // picture rasters one frame shows
inline constexpr uint64_t kSoundBytes = 32 * kMiB;         // all sounds, decoded

// What one picture may cost to draw.
inline constexpr uint64_t kPictureTextBytes = kEntryBytes;  // its SVG, inflated when compressed
inline constexpr size_t kPictureElements = 20000;           // elements of one SVG
inline constexpr uint64_t kPictureInstances = 50000;    // elements one SVG draws, <use> expanded
inline constexpr size_t kPicturePathPieces = 500000;    // lines and curves of its paths
inline constexpr size_t kPictureFilterPrimitives = 32;  // filter primitives of one SVG
inline constexpr double kTurbulenceOctaves = 10;        // feTurbulence numOctaves
inline constexpr double kBlurDeviation = 100;           // feGaussianBlur, feDropShadow stdDeviation
inline constexpr double kMorphologyRadius = 20;         // feMorphology radius
inline constexpr double kConvolveOrder = 9;             // feConvolveMatrix order
inline constexpr uint64_t kEmbeddedPixels = 16 * kMiB;  // embedded images of one SVG, in all
inline constexpr size_t kPictureCharacters = 20000;     // bytes of the texts of one SVG

// What drawing a movie's pictures may cost, counted as they would be drawn in a window of
// kOutputWidth x kOutputHeight, at the largest scale the movie shows each at (svg_cost.h).
inline constexpr double kOutputWidth = 2048;
inline constexpr double kOutputHeight = 1536;
// The most pixels one picture is rasterised with; a larger one is drawn smaller and enlarged.
inline constexpr uint64_t kPictureRasterPixels = 8 * kMiB;
inline constexpr double kPictureSeconds = 1;               // to draw one picture, on one core
inline constexpr double kMovieSeconds = 4;                 // to draw every picture of a movie once
inline constexpr uint64_t kPictureDrawBytes = 512 * kMiB;  // memory while one picture is drawn
inline constexpr uint64_t kMovieHeldBytes = 256 * kMiB;    // what a movie's parsed pictures hold
inline constexpr size_t kMovieElements = 50000;            // elements of all its SVGs
inline constexpr size_t kMovieCharacters = 100000;         // bytes of all their texts
inline constexpr uint64_t kMovieEmbeddedPixels = 16 * kMiB;  // images all its SVGs embed

}  // namespace reel::limits
