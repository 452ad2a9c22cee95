#include "runtime/core/loaded_movie.h"

#include <atomic>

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
    return {movie, {}};
}

}  // namespace reel
