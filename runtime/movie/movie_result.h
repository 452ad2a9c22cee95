#pragma once

#include <memory>
#include <string>
#include <vector>

namespace reel {

// What reading a movie (and, for the player, decoding its assets) gives: the movie, or the
// faults that refused it.
template <class MovieType>
struct MovieResult {
    std::shared_ptr<MovieType> movie;  // null on failure
    // One line per fault, each starting with the label of the file, set where it was opened;
    // empty on success.
    std::vector<std::string> errors;

    bool ok() const { return movie != nullptr; }
    // The first fault, for one-line reports.
    std::string error() const { return errors.empty() ? std::string() : errors.front(); }
};

}  // namespace reel
