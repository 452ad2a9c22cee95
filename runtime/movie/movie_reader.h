#pragma once

// Reading and validating movie files. Nothing is built before the whole manifest has been
// validated; every fault is a message naming the movie and the place.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/movie/movie.h"
#include "runtime/movie/movie_result.h"

namespace reel {

using ReadResult = MovieResult<const Movie>;

// Reads a .reel archive from memory. `label` names the file in messages.
ReadResult readMovie(std::string_view archiveBytes, std::string_view label);

// Reads a .reel file from disk, refusing one larger than limits::kFileBytes before reading
// it, then readMovie. `label` names the file in messages; empty: the path.
ReadResult readMovieFile(const std::filesystem::path& path, std::string_view label = {});

// Reads a source folder (movie.json and its assets as files) into a validated Movie.
ReadResult readMovieFolder(const std::filesystem::path& folder);

// Writes a movie as a .reel archive. Returns an empty string on success, else the fault.
std::string writeMovieFile(const Movie& movie, const std::filesystem::path& path);

}  // namespace reel
