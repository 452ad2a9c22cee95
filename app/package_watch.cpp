/*
 * Detects file changes by comparing snapshots of write times and sizes, and runs a build command
 * as a child process whose output goes to a log. A watch holds two snapshots, the last one
 * reported and the last one seen, and a change counts only when two looks in a row agree. The
 * build side is driven by polling: a start spawns the child, later polls reap it and free the
 * object for another start, and the log is read for fault lines afterwards.
 */
#include "app/package_watch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <system_error>

extern char** environ;

namespace kidney {

namespace {

// A file that vanishes or cannot be read between listing and stamping is left out, so the
// comparison treats it as absent instead of failing.
void note(std::map<std::string, FileWatch::Stamp>& stamps, const std::filesystem::path& file,
          const std::filesystem::path& base) {
    std::error_code e;
    auto time = std::filesystem::last_write_time(file, e);
    if (e) {
        return;
    }
    auto size = std::filesystem::file_size(file, e);
    if (!e) {
        stamps[file.lexically_relative(base).string()] = {time, size};
    }
}

// Whether `program` names a file that can be run, looked up on PATH as posix_spawnp would. Asked
// first, so that a missing program is one clear fault at start wherever spawning reports exec
// failures late (under user-mode emulation the child just exits with 127).
bool canRun(const std::string& program) {
    // A name with a slash is a path already and bypasses PATH.
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    // The `<=` lets a trailing colon count as one more, empty entry, which means the current
    // folder: for "/bin:" (5 characters) the passes start at 0 and 5, giving "/bin" and ".".
    while (from <= folders.size()) {
        size_t to = folders.find(':', from);
        if (to == std::string::npos) {
            to = folders.size();
        }
        const std::string folder = to > from ? folders.substr(from, to - from) : ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        from = to + 1;
    }
    return false;
}

// "content: 30 movies, ..." is the content build's summary, not a fault.
bool isSummary(const std::string& line) {
    // The caller has already matched the prefix. In "content: 30 movies" the digits start at 9 and
    // end at 11, where " movies" must follow; with no digits the test stops before `compare`,
    // which throws on a start past the end.
    size_t i = std::strlen("content: ");
    const size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        ++i;
    }
    return i > digits && line.compare(i, 7, " movies") == 0;
}

// The steady clock keeps a build's duration right when the system time is set meanwhile.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The first look is the baseline, so files already there are not reported. It relies on `m_look`
// being declared before the two maps.
FileWatch::FileWatch(Look look) : m_look(std::move(look)), m_known(m_look()), m_pending(m_known) {}

std::vector<std::string> FileWatch::changed() {
    std::map<std::string, Stamp> now = m_look();
    std::vector<std::string> changes;
    // The whole snapshot must hold still, so one file still being written holds back the others
    // too. If a file changes after look 1, look 2 differs and returns nothing, and look 3, equal
    // to look 2, reports it. `m_known` stays untouched meanwhile, so the change is not lost.
    if (now != m_pending) {
        m_pending = now;  // settling: look again next time
        return changes;
    }
    for (const auto& [name, stamp] : now) {
        auto known = m_known.find(name);
        if (known == m_known.end() || known->second != stamp) {
            changes.push_back(name);
        }
    }
    // Removed files exist only in the old snapshot; the loop above cannot see them.
    for (const auto& [name, stamp] : m_known) {
        if (!now.contains(name)) {
            changes.push_back(name);
        }
    }
    m_known = std::move(now);
    return changes;
}

// The lambda holds its own copy of the path, since it is called long after the constructor's
// argument may be gone. Without a scenes folder the loop does not run and only the shell file is
// watched.
PackageWatch::PackageWatch(const std::filesystem::path& package)
    : FileWatch([package] {
          std::map<std::string, Stamp> stamps;
          note(stamps, package / "shell.reel", package);
          std::error_code error;
          for (std::filesystem::directory_iterator it(package / "scenes", error), end;
               !error && it != end; it.increment(error)) {
              if (it->path().extension() == ".reel") {
                  note(stamps, it->path(), package);
              }
          }
          return stamps;
      }) {}

SourceWatch::SourceWatch(const std::filesystem::path& folder)
    : FileWatch([folder] {
          std::map<std::string, Stamp> stamps;
          std::error_code error;
          // A few hundred files; links are not followed, so no loop can hold the look.
          for (std::filesystem::recursive_directory_iterator it(folder, error), end;
               !error && it != end; it.increment(error)) {
              const std::string name = it->path().filename().string();
              if (name.starts_with(".") || name == "__pycache__") {
                  // Skipping the entry alone would still descend into a folder; this keeps the
                  // walk out of it.
                  it.disable_recursion_pending();
                  continue;
              }
              if (it->is_regular_file(error)) {
                  note(stamps, it->path(), folder);
              }
          }
          return stamps;
      }) {}

std::optional<PackageSource> packageSourceOf(const std::filesystem::path& package) {
#if defined(KIDNEY_BUILD_TREE) && defined(KIDNEY_SOURCE_TREE) && defined(KIDNEY_CMAKE)
    std::error_code e;
    const std::filesystem::path built = std::filesystem::path(KIDNEY_BUILD_TREE) / "package";
    const std::filesystem::path assets = std::filesystem::path(KIDNEY_SOURCE_TREE) / "assets";
    // `equivalent` compares what the paths lead to, not their spelling, so a relative path or a
    // link to the built package matches as well.
    if (!std::filesystem::equivalent(package, built, e) || e ||
        !std::filesystem::is_regular_file(assets / "build_package.py", e)) {
        return std::nullopt;
    }
    return PackageSource{assets,
                         {KIDNEY_CMAKE, "--build", KIDNEY_BUILD_TREE, "--target", "app_package"},
                         std::filesystem::path(KIDNEY_BUILD_TREE) / "logs" / "watch.log"};
#else
    (void)package;
    return std::nullopt;
#endif
}

BackgroundBuild::BackgroundBuild(std::vector<std::string> command, std::filesystem::path log)
    : m_command(std::move(command)), m_log(std::move(log)) {}

bool BackgroundBuild::start() {
    if (m_pid > 0) {
        return true;
    }
    m_fault.clear();
    if (m_command.empty() || !canRun(m_command[0])) {
        m_fault = "cannot run " + (m_command.empty() ? std::string() : m_command[0]) + ": " +
                  std::strerror(ENOENT);
        return false;
    }
    std::error_code e;
    // O_CREAT below makes the log file but not its folder.
    std::filesystem::create_directories(m_log.parent_path(), e);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Truncating means `faults()` reads this run's output only.
    posix_spawn_file_actions_addopen(&actions, 1, m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Actions run in the order added: stderr can join the log only once descriptor 1 is open on
    // it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    for (std::string& word : m_command) {
        // The pointers lead into `m_command`'s own strings, which must stay unchanged until the
        // spawn call returns.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const int error = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        // After a failed spawn the pid's value is unspecified, and a positive one would pass for a
        // running build.
        m_pid = -1;
        m_fault = "cannot run " + m_command[0] + ": " + std::strerror(error);
        return false;
    }
    m_started = now();
    return true;
}

BackgroundBuild::State BackgroundBuild::poll() {
    if (m_pid <= 0) {
        return State::Idle;
    }
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    // Zero means the child has not ended; an interrupted wait says nothing about it, so the next
    // poll asks again.
    if (done == 0 || (done < 0 && errno == EINTR)) {
        return State::Running;
    }
    // The child is reaped now, so its pid must not be waited for again. Clearing it also makes the
    // result appear once and allows a new start.
    m_pid = -1;
    m_seconds = now() - m_started;
    // Death by a signal, a nonzero exit code and a failed wait all count as Failed.
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? State::Succeeded
                                                                     : State::Failed;
}

std::vector<std::string> BackgroundBuild::faults() const {
    // The content build's own lines say what to change; a compiler's say where it broke.
    std::ifstream in(m_log);
    std::vector<std::string> picked;
    std::deque<std::string> last;
    std::string line;
    // The line limit bounds the time spent on a runaway log.
    for (int read = 0; read < 100000 && std::getline(in, line); ++read) {
        if (line.size() > 400) {
            line = line.substr(0, 400) + " ...";
        }
        if ((line.starts_with("content: ") && !isSummary(line)) ||
            line.find("error:") != std::string::npos) {
            // The first 12 are kept, since later errors often follow from earlier ones.
            if (picked.size() < 12) {
                picked.push_back(line);
            }
        }
        last.push_back(line);
        // A sliding window of the latest six lines, the fallback when no line looks like a fault;
        // with a missing log the result is empty.
        if (last.size() > 6) {
            last.pop_front();
        }
    }
    return picked.empty() ? std::vector<std::string>(last.begin(), last.end()) : picked;
}

}  // namespace kidney
