#pragma once

// kidney-app --watch: notices when a movie file of the package is written, removed or added.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kidney {

class PackageWatch {
  public:
    explicit PackageWatch(std::filesystem::path package);

    // The movie files changed since the last call (package-relative paths), or none. A file
    // still being written (its size or time changed since the look before) waits a look more.
    std::vector<std::string> changed();

  private:
    using Stamp = std::pair<std::filesystem::file_time_type, uintmax_t>;
    std::map<std::string, Stamp> look() const;

    std::filesystem::path m_package;
    std::map<std::string, Stamp> m_known;
    std::map<std::string, Stamp> m_pending;
};

}  // namespace kidney
