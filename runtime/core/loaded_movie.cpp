#include "runtime/core/loaded_movie.h"

#include <atomic>

#include "runtime/render/svg_document.h"

namespace reel {

namespace {
std::atomic<size_t> g_liveMovies{0};
}

LoadedMovie::LoadedMovie() {
    ++g_liveMovies;
}
LoadedMovie::~LoadedMovie() {
    --g_liveMovies;
}
size_t LoadedMovie::liveCount() {
    return g_liveMovies.load();
}

PrepareResult prepareMovie(MoviePtr def, std::string address) {
    auto movie = std::make_shared<LoadedMovie>();
    movie->def = def;
    movie->address = address;
    for (const auto& [soundClass, asset] : def->soundLibrary) {
        auto it = def->assets.find(asset);
        if (it == def->assets.end()) {
            return {nullptr, "sound '" + soundClass + "': missing asset '" + asset + "'"};
        }
        DecodeResult decoded = decodeOpus(*it->second);
        if (!decoded.sound) {
            return {nullptr, "sound '" + soundClass + "' (" + asset + "): " + decoded.error};
        }
        movie->sounds[soundClass] = decoded.sound;
    }
    // Each picture's SVG is parsed (and drawn once, small) here, off the player's thread, so
    // that a bad picture fails the load. The parsed documents are drawn later on the thread
    // that renders; SvgDocument serialises its use.
    for (const Symbol& symbol : def->symbols) {
        if (symbol.kind != SymbolKind::Picture || movie->pictures.count(symbol.asset)) {
            continue;
        }
        auto it = def->assets.find(symbol.asset);
        if (it == def->assets.end() || !it->second) {
            return {nullptr, "picture '" + symbol.id + "': missing asset '" + symbol.asset + "'"};
        }
        SvgParseResult parsed = SvgDocument::parse(*it->second);
        if (!parsed.document) {
            return {nullptr, "picture '" + symbol.id + "' (" + symbol.asset + "): " + parsed.error};
        }
        movie->pictures[symbol.asset] = parsed.document;
    }
    return {movie, {}};
}

}  // namespace reel
