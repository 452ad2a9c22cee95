#pragma once

// A movie as the player uses it: its validated definition plus the assets prepared when it was
// loaded. Shared by every clip placed from it; let go when the last one goes.

#include <future>
#include <map>
#include <memory>
#include <string>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_result.h"
#include "runtime/sound/sound_data.h"

namespace reel {

class SvgDocument;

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
};

using LoadedMoviePtr = std::shared_ptr<const LoadedMovie>;

using PrepareResult = MovieResult<LoadedMovie>;

// How far a load goes with sounds: Stream checks each file's pages and packets and decodes only
// the first frames of the sounds that the movie's first frames play (the rest as they play);
// DecodeWhole, for the checking tools, also decodes every sound to its end.
enum class SoundCheck { Stream, DecodeWhole };

// Checks and prepares what a movie's assets need before the movie can be shown: its sounds
// (each asset once, whatever number of classes names it), its pictures; first their budget,
// from their containers and text. Runs on a loader thread; touches nothing shared. Faults start
// with `address`. Never throws: running out of memory is a fault like any other.
PrepareResult prepareMovie(MoviePtr def, std::string address,
                           SoundCheck soundCheck = SoundCheck::Stream);

}  // namespace reel
