/*
 * Finds the program's own directory; both lookups report failure through an error code, so
 * filesystem errors do not throw.
 */
#include "platform/program_folder.h"

#include <system_error>

namespace reel {

std::filesystem::path programFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) {
        self = std::filesystem::absolute(argv0, ec);
    }
    return self.parent_path();
}

}  // namespace reel
