#pragma once

// A movie's pictures judged before any of them is drawn or handed to the SVG library: each read
// into the picture profile (svg_profile.h) and what drawing it costs (svg_cost.h) counted at the
// largest scale the movie can show it at in the largest window reel is measured for (2048 x
// 1536 for a stage of 1024 x 768), against a budget per picture and one for the movie. A load
// runs this, and so does reel-tool check, which is a load: the same faults, and no drawing.

#include <map>
#include <string>

#include "runtime/movie/movie.h"
#include "runtime/svg/svg_picture.h"

namespace reel::svg {

// Profiles every picture asset of `movie` (each once) into `pictures` and judges their cost.
// Empty when all is well, else the fault, naming the picture (and where in its text).
std::string checkMoviePictures(const Movie& movie, std::map<std::string, PicturePtr>& pictures);

}  // namespace reel::svg
