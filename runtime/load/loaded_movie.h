#pragma once

// A movie as the player uses it: its validated definition plus the assets prepared when it was
// loaded. Shared by every clip placed from it; let go when the last one goes.

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_result.h"
#include "runtime/sound/sound_data.h"

namespace reel {

class SvgDocument;
struct LoadedMovie;

// Half a second: what a movie shows first, before the work done ahead while it plays catches up
// (its sounds' heads decoded and, where a window draws, its pictures rasterised by the load).
inline constexpr int kFirstFrames = 12;

// What the layer that draws, above this one, does with the pictures of the movies loaded: handed
// in by whoever builds the player (see usePictureCache), so that loading reaches nothing above
// it. Either may be empty, as where nothing draws.
struct PictureHooks {
    // On the loading thread, once the movie's assets are checked: where a window draws, rasterises
    // the pictures of the movie's first frame at the window's scale, and hands those of the next
    // frames to a worker. Returns the wait for those (invalid when there are none). The worker
    // holds the movie weakly: one refused or let go meanwhile is let go at once.
    std::function<std::shared_future<void>(const std::shared_ptr<LoadedMovie>&)> firstFrames;
    // When a loaded movie goes: what drawing kept of its pictures is let go at once, not at some
    // later frame (headless, none may come). Any thread.
    std::function<void()> movieGone;
};
using PictureHooksPtr = std::shared_ptr<const PictureHooks>;

struct LoadedMovie {
    LoadedMovie();
    ~LoadedMovie();
    LoadedMovie(const LoadedMovie&) = delete;
    LoadedMovie& operator=(const LoadedMovie&) = delete;

    static size_t liveCount();

    MoviePtr def;
    std::string address;                         // where it was read from, for messages
    std::map<std::string, SoundDataPtr> sounds;  // sound class -> its sound, decoded as it plays
    // Picture asset -> its parsed SVG. Filled by prepareMovie; a movie built another way has
    // none, and the renderer parses its pictures on first use.
    std::map<std::string, std::shared_ptr<const SvgDocument>> pictures;
    // Where a window draws: the rasters of the first frames after the first, which the picture
    // worker makes once the load is done (valid only when there are any; tests and benchmarks
    // wait for it).
    std::shared_future<void> picturesAhead;
    // Told when this movie goes (set by prepareMovie).
    PictureHooksPtr pictureHooks;
};

using LoadedMoviePtr = std::shared_ptr<const LoadedMovie>;

using PrepareResult = MovieResult<LoadedMovie>;

// How far a load goes with sounds: Stream checks each file's pages and packets and decodes only
// the first frames of the sounds that the movie's first frames play (the rest as they play);
// DecodeWhole, for the checking tools, also decodes every sound to its end.
enum class SoundCheck { Stream, DecodeWhole };

// Checks and prepares what a movie's assets need before the movie can be shown: its sounds
// (each asset once, whatever number of classes names it), its pictures; first their budget,
// from their containers and text; then `pictures` has its first frames rasterised. Runs on a
// loader thread; touches nothing shared but what `pictures` does. Faults start with `address`.
// Never throws: running out of memory is a fault like any other.
PrepareResult prepareMovie(MoviePtr def, std::string address,
                           SoundCheck soundCheck = SoundCheck::Stream,
                           const PictureHooksPtr& pictures = {});

}  // namespace reel
