// Feeds arbitrary text to the movie.json parser (a zip's checksums would turn away nearly every
// mutation before it reached the parser). Whatever it accepts must be written back to a
// manifest that it reads as the same movie.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/movie/movie_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    reel::Faults faults("fuzz.reel");
    reel::Movie movie;
    std::vector<reel::AssetUse> uses;
    reel::parseManifest(text, movie, uses, faults);
    if (!faults.empty()) {
        if (faults.lines().empty()) {
            __builtin_trap();
        }
        return 0;
    }
    reel::Faults again("fuzz.reel");
    reel::Movie back;
    std::vector<reel::AssetUse> backUses;
    reel::parseManifest(reel::writeManifest(movie), back, backUses, again);
    if (!again.empty() || back.symbols != movie.symbols || back.rootSymbol != movie.rootSymbol ||
        back.soundLibrary != movie.soundLibrary || back.name != movie.name ||
        back.frameRate != movie.frameRate || back.stageWidth != movie.stageWidth ||
        back.stageHeight != movie.stageHeight || backUses.size() != uses.size()) {
        __builtin_trap();
    }
    return 0;
}
