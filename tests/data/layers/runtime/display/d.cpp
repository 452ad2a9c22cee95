#include "runtime/core/player.h"
#include "runtime/load/loaded_movie.h"
