#include "activities/activity_check.h"

#include "runtime/movie/movie.h"

namespace kidney {

void checkActivityScene(const std::string&, const reel::Movie&, std::vector<std::string>&) {}

}  // namespace kidney
