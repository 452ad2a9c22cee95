#include "runtime/movie/movie.h"
#include "runtime/render/picture_cache.h"
