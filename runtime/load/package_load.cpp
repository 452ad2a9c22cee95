/*
 * Turns an address into a file below the package directory, and that file into a prepared movie or
 * its faults. startLoadJob resolves the address on the caller's thread, then wraps the outcome in
 * a job around loadMovieFile, which reads the file and passes the definition to prepareMovie. A
 * refused address is not reported at once: its fault arrives through the future, like a failed
 * read.
 */
#include "runtime/load/package_load.h"

#include <algorithm>

#include "runtime/load/worker_pool.h"
#include "runtime/movie/movie_reader.h"

namespace reel {

std::string addressLabel(const std::string& address) {
    auto q = address.find('?');
    // Cuts at the first '?': "a/b?x?y" gives "a/b", and "?x" gives an empty label, which
    // resolveAddress refuses.
    return q == std::string::npos ? address : address.substr(0, q);
}

std::filesystem::path resolveAddress(const std::filesystem::path& packageDir,
                                     const std::string& address, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) {
            *error = why;
        }
        return std::filesystem::path();
    };
    std::string rel = addressLabel(address);
    if (rel.empty()) {
        return fail("empty address");
    }
    if (rel.find('\\') != std::string::npos || rel.find('\0') != std::string::npos) {
        return fail("address outside the package");
    }
    std::filesystem::path p(rel);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) {
        return fail("address outside the package");
    }
    // Refused even where it would stay inside, as in "a/../b".
    for (const auto& part : p) {
        if (part == "..") {
            return fail("address outside the package");
        }
    }
    std::error_code ec;
    auto base = std::filesystem::weakly_canonical(packageDir, ec);
    // Follows links, yet accepts a path whose end does not exist, as before a browser fetch has
    // stored the file.
    auto full = std::filesystem::weakly_canonical(packageDir / p, ec);
    if (ec) {
        return fail("address outside the package");
    }
    // Compared part by part, not as text: /app/pkg leads to /app/pkg/a but not to /app/pkg2/a.
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end()) {
        return fail("address outside the package");  // a link leads out of the package
    }
    return full;
}

PrepareResult loadMovieFile(const std::filesystem::path& path, const std::string& label,
                            SoundCheck soundCheck, const PictureHooksPtr& pictures) {
    try {
        ReadResult read = readMovieFile(path, label);
        if (!read.ok()) {
            return {nullptr, std::move(read.errors)};
        }
        return prepareMovie(read.movie, label, soundCheck, pictures);
    } catch (const std::bad_alloc&) {
        return {nullptr, {label + ": out of memory loading the movie"}};
    } catch (const std::exception& error) {
        return {nullptr, {label + ": cannot load the movie: " + error.what()}};
    }
}

std::future<PrepareResult> startLoadJob(const std::filesystem::path& packageDir,
                                        const std::string& address, bool threaded,
                                        const PictureHooksPtr& pictures) {
    std::string error;
    std::filesystem::path path = resolveAddress(packageDir, address, &error);
    std::string label = addressLabel(address);
    // Captures copies, since the job can run after this call has returned.
    auto job = [path, label, error, pictures]() -> PrepareResult {
        if (path.empty()) {
            return {nullptr, {label + ": " + error}};
        }
        return loadMovieFile(path, label, SoundCheck::Stream, pictures);
    };
#if defined(__EMSCRIPTEN__)
    if (threaded) {
        // Shared because std::function needs a copyable callable, and a promise can only be moved.
        auto promise = std::make_shared<std::promise<PrepareResult>>();
        std::future<PrepareResult> result = promise->get_future();
        prepareWebMovie(
            packageDir, address, [promise](PrepareResult r) { promise->set_value(std::move(r)); },
            pictures);
        return result;
    }
#endif
    return threaded ? WorkerPool::loads().submit(job) : std::async(std::launch::deferred, job);
}

}  // namespace reel
