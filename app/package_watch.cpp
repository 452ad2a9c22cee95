/*
 * Finds changed movie files by comparing snapshots of write time and size, taken anew at each call
 * of changed(). One snapshot holds what was last reported, the other what the latest look saw, and
 * a difference is reported only once two looks in a row agree.
 */
#include "app/package_watch.h"

#include <system_error>

namespace kidney {

// look() reads m_package, so m_package must stay declared before the two maps.
PackageWatch::PackageWatch(std::filesystem::path package)
    : m_package(std::move(package)), m_known(look()), m_pending(m_known) {}

std::map<std::string, PackageWatch::Stamp> PackageWatch::look() const {
    std::map<std::string, Stamp> stamps;
    std::error_code error;
    auto note = [&](const std::filesystem::path& file) {
        std::error_code e;
        auto time = std::filesystem::last_write_time(file, e);
        auto size = std::filesystem::file_size(file, e);
        if (!e) {
            stamps[file.lexically_relative(m_package).string()] = {time, size};
        }
    };
    note(m_package / "shell.reel");
    for (std::filesystem::directory_iterator it(m_package / "scenes", error), end;
         !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".reel") {
            note(it->path());
        }
    }
    return stamps;
}

std::vector<std::string> PackageWatch::changed() {
    std::map<std::string, Stamp> now = look();
    std::vector<std::string> changes;
    // Any difference holds back the whole report, also for files already settled. A change undone
    // before it settles is never reported.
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
    for (const auto& [name, stamp] : m_known) {
        if (!now.contains(name)) {
            changes.push_back(name);
        }
    }
    m_known = std::move(now);
    return changes;
}

}  // namespace kidney
