// Feeds arbitrary bytes to the loader as the one picture of a small movie: preparing the movie
// must fail with a message naming the picture or succeed, never crash or hang; a picture that
// passes is then drawn once through the renderer, as the first frame of a scene would draw it.
//
// Leak checking stays on: what glib and librsvg keep for the process is still reachable at
// exit, and fontconfig's caches are suppressed by reel itself (svg_document.cpp). Should a
// library's own leak show up, suppress it by name in fuzz/lsan.supp rather than turning leak
// checking off, so that a picture or surface reel fails to free is still caught.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/core/player.h"
#include "runtime/load/loaded_movie.h"
#include "runtime/render/frame_buffer.h"
#include "runtime/render/picture_cache.h"
#include "runtime/render/renderer.h"
#include "tests/runtime/movie_builder.h"

namespace {

const std::string kAsset = "pictures/picture.svg";

// A root clip showing the picture, once straight and once scaled and turned, so that both the
// copying and the resampling paths of the renderer draw it.
reel::Movie makeMovie(std::shared_ptr<const std::string> svg) {
    reel::test::MovieBuilder b("fuzz");
    int root = b.clip("root", 1);
    int picture = b.picture("picture", {0, 0, 400, 300});
    b.place(root, picture, "straight", 1, 1, 40, 30);
    reel::Placement& turned = b.place(root, picture, "turned", 1, 1, 600, 400);
    turned.keys.front().scaleX = 0.7;
    turned.keys.front().scaleY = 1.3;
    turned.keys.front().rotation = 30;
    reel::Movie movie = b.movie();
    movie.rootSymbol = root;
    movie.assets[kAsset] = std::move(svg);
    return movie;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto svg = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    auto movie = std::make_shared<const reel::Movie>(makeMovie(svg));
    reel::PrepareResult prepared = reel::prepareMovie(movie, "fuzz.reel");
    // Exactly one of the two: a movie, or a message that names the picture.
    if (!prepared.movie) {
        if (prepared.error().find("picture") == std::string::npos) {
            __builtin_trap();
        }
        return 0;
    }
    if (!prepared.error().empty()) {
        __builtin_trap();
    }

    reel::PlayerOptions options;
    options.loadThreads = false;
    options.trace = [](const std::string&) {};
    reel::Player player(options);
    if (!player.startMain(reel::LoadedMoviePtr(prepared.movie)).empty()) {
        __builtin_trap();
    }
    static reel::PictureCache cache;
    reel::Renderer renderer(cache);
    reel::FrameBuffer frame(256, 192);
    renderer.render(player, frame);
    cache.clear();
    return 0;
}
