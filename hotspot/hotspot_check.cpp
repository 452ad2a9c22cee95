#include "hotspot/hotspot_check.h"

#include "runtime/movie/movie.h"

namespace kidney {

void checkHotspotScene(const std::string&, const reel::Movie&, std::vector<std::string>&) {}

}  // namespace kidney
