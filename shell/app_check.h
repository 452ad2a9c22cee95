#pragma once

// The content check of a whole app package: the shell movie and the 29 scene movies of the
// catalogue, each against what the app's code expects of it.

#include <filesystem>
#include <string>
#include <vector>

namespace kidney {

// Returns one line per fault, each naming the movie and the item; empty when all is well.
std::vector<std::string> checkAppPackage(const std::filesystem::path& package);

}  // namespace kidney
