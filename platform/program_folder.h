#pragma once

#include <filesystem>

namespace reel {

// The folder of the running program (through /proc/self/exe, else `argv0` made absolute):
// where the tools find the package built beside them.
std::filesystem::path programFolder(const char* argv0);

}  // namespace reel
