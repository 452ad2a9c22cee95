#pragma once

// kidney-app --watch: notices when a movie file of the package is written, removed or added;
// where the package is a build tree's own, notices a change of the content's sources under
// assets/ and rebuilds the package in the background.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kidney {

// Files that changed since the last call, reported once they have settled: a file still being
// written (its size or time changed since the look before) waits a look more.
class FileWatch {
  public:
    using Stamp = std::pair<std::filesystem::file_time_type, uintmax_t>;
    using Look = std::function<std::map<std::string, Stamp>()>;

    explicit FileWatch(Look look);
    std::vector<std::string> changed();

  private:
    Look m_look;
    std::map<std::string, Stamp> m_known;
    std::map<std::string, Stamp> m_pending;
};

// The package's movie files (package-relative paths).
class PackageWatch : public FileWatch {
  public:
    explicit PackageWatch(const std::filesystem::path& package);
};

// Every file under a folder of sources (folder-relative paths), but hidden ones and Python's
// caches.
class SourceWatch : public FileWatch {
  public:
    explicit SourceWatch(const std::filesystem::path& folder);
};

// Where a build tree's package comes from: the source tree whose assets/ it is built from, the
// build tree that builds it, and how (the command of the package target).
struct PackageSource {
    std::filesystem::path assets;
    std::vector<std::string> rebuild;
    std::filesystem::path log;
};
// For the package this program's own build tree makes (the one next to kidney-app in the
// build folder), where it is built from; nothing for an installed or another package.
std::optional<PackageSource> packageSourceOf(const std::filesystem::path& package);

// A command run in the background, its output in a log file, asked after now and then.
class BackgroundBuild {
  public:
    enum class State { Idle, Running, Succeeded, Failed };

    BackgroundBuild(std::vector<std::string> command, std::filesystem::path log);
    BackgroundBuild(const BackgroundBuild&) = delete;
    BackgroundBuild& operator=(const BackgroundBuild&) = delete;
    // A build still running when the app ends goes on by itself: its steps replace files
    // whole, so it leaves nothing half written.
    ~BackgroundBuild() = default;

    // Starts the command unless it runs already; false (with `fault()` set) when it cannot.
    bool start();
    // Running while the command runs; once it has ended, Succeeded or Failed, once, then Idle.
    State poll();
    // What the log says went wrong (its fault lines, else its last lines), one a line.
    std::vector<std::string> faults() const;
    double seconds() const { return m_seconds; }
    const std::string& fault() const { return m_fault; }
    const std::filesystem::path& log() const { return m_log; }

  private:
    std::vector<std::string> m_command;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
    double m_started = 0;
    double m_seconds = 0;
    std::string m_fault;
};

}  // namespace kidney
