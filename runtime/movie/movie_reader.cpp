/*
 * Reads a movie from archive bytes, a file or a folder, and writes one as an archive. The readers
 * differ only in how they reach an entry source; from there one shared routine reads the manifest,
 * parses it, then loads the assets it names. Problems collect in one list, and a movie comes out
 * only if that list stays empty. The writer builds the archive in memory and passes it through the
 * same reader before it touches the disk.
 */
#include "runtime/movie/movie_reader.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "runtime/movie/movie_archive.h"
#include "runtime/movie/movie_faults.h"
#include "runtime/movie/movie_limits.h"
#include "runtime/movie/movie_manifest.h"

namespace reel {

namespace {

constexpr const char* kManifestName = "movie.json";

// Whole MiB, rounded down, so a limit that is not a multiple of 1 MiB would be shown too small.
std::string mib(uint64_t bytes) {
    return std::to_string(bytes / limits::kMiB) + " MiB";
}

ReadResult failed(const Faults& faults) {
    return ReadResult{nullptr, faults.lines()};
}

// Reads the manifest and every asset it names from `source`, within the limits; the movie is
// made only when no fault at all was found (including those already in `faults`).
ReadResult readEntries(EntrySource& source, Faults& faults, uint64_t fileBytes) {
    if (!source.has(kManifestName)) {
        // A refused manifest has its fault already; a folder zipped with its name has it
        // one level down.
        if (!source.refused(kManifestName)) {
            std::string other = source.elsewhere(kManifestName);
            faults.add("", other.empty() ? std::string(kManifestName) + " is missing"
                                         : std::string(kManifestName) +
                                               " is missing at the top of the archive; it is " +
                                               inQuotes(other) +
                                               ": zip what is inside the folder, not the folder "
                                               "(or use reel-tool pack FOLDER FILE)");
        }
        return failed(faults);
    }
    uint64_t total = 0;
    EntryRead manifest = source.read(kManifestName, limits::kManifestBytes);
    if (manifest.tooLarge) {
        faults.add("",
                   std::string(kManifestName) + " is larger than " + mib(limits::kManifestBytes));
        return failed(faults);
    }
    if (!manifest.error.empty()) {
        faults.add("", std::string(kManifestName) + " " + manifest.error);
        return failed(faults);
    }
    total += manifest.bytes.size();

    Movie movie;
    std::vector<AssetUse> uses;
    // What it would cost to play is judged with the manifest, before any asset is read.
    parseManifest(manifest.bytes, movie, uses, faults);
    manifest.bytes = std::string();

    // Runs even when the manifest had faults, so that missing or oversized assets are reported in
    // the same pass.
    for (const AssetUse& use : uses) {
        if (faults.full()) {
            break;
        }
        std::string what = "asset " + inQuotes(use.path);
        if (!source.has(use.path)) {
            // A refused entry already has its fault, so calling it absent as well would report it
            // twice.
            if (!source.refused(use.path)) {
                faults.add(use.place, what + " is not " + source.where());
            }
            continue;
        }
        uint64_t left = limits::kTotalBytes - total;
        // The smaller of the limit for one entry and what the whole movie has left. With 10 MiB
        // left and a larger entry limit, the asset may take 10 MiB.
        uint64_t limit = std::min(limits::kEntryBytes, left);
        EntryRead asset = source.read(use.path, limit);
        if (asset.tooLarge) {
            // The limit in force tells which rule was broken: if it equals the entry limit the
            // asset itself is too large, otherwise the total ran out.
            faults.add(use.place, limit == limits::kEntryBytes
                                      ? what + " is larger than " + mib(limits::kEntryBytes)
                                      : what + " takes the movie past " + mib(limits::kTotalBytes) +
                                            " in all");
            // Past the total, every further asset would fail the same way.
            if (limit < limits::kEntryBytes) {
                break;
            }
            // An asset that was refused adds nothing to the total, so the next ones are still
            // measured against the same remainder.
            continue;
        }
        if (!asset.error.empty()) {
            faults.add(use.place, what + " " + asset.error);
            continue;
        }
        total += asset.bytes.size();
        movie.assets.emplace(use.path, std::make_shared<const std::string>(std::move(asset.bytes)));
    }
    // Faults that the caller had collected before this call count too, so even a full set of
    // assets gives no movie then.
    if (!faults.empty()) {
        return failed(faults);
    }
    // A folder has no archive size and passes 0; the sum of the manifest and asset bytes stands in
    // for it.
    movie.fileBytes = fileBytes ? fileBytes : total;
    return ReadResult{std::make_shared<const Movie>(std::move(movie)), {}};
}

}  // namespace

ReadResult readMovie(std::string_view archiveBytes, std::string_view label) {
    Faults faults{std::string(label)};
    if (archiveBytes.size() > limits::kFileBytes) {
        faults.add("", "the file is larger than " + mib(limits::kFileBytes));
        return failed(faults);
    }
    // The zip library takes no bytes at all for an archive without entries.
    if (archiveBytes.empty()) {
        faults.add("", "not a movie file: the file is empty");
        return failed(faults);
    }
    std::unique_ptr<ZipArchive> archive = ZipArchive::open(archiveBytes, faults);
    if (!archive) {
        return failed(faults);
    }
    return readEntries(*archive, faults, archiveBytes.size());
}

ReadResult readMovieFile(const std::filesystem::path& path, std::string_view label) {
    // The label names the movie in messages; without one the path does.
    const std::string name = label.empty() ? path.string() : std::string(label);
    EntryRead file = readWholeFile(path, limits::kFileBytes);
    if (file.tooLarge || !file.error.empty()) {
        Faults faults{name};
        faults.add("", file.tooLarge ? "the file is larger than " + mib(limits::kFileBytes)
                                     : "the file " + file.error);
        return failed(faults);
    }
    return readMovie(file.bytes, name);
}

ReadResult readMovieFolder(const std::filesystem::path& folder) {
    Faults faults{folder.string()};
    std::error_code error;
    // The error_code overload does not throw; a path that is missing or cannot be examined gives
    // false and ends in the same fault.
    if (!std::filesystem::is_directory(folder, error)) {
        faults.add("", "is not a folder");
        return failed(faults);
    }
    FolderSource source(folder);
    return readEntries(source, faults, 0);
}

// Returns an empty string on success, otherwise a message that says what went wrong.
std::string writeMovieFile(const Movie& movie, const std::filesystem::path& path) {
    std::string label = path.string();
    std::string manifest;
    try {
        manifest = writeManifest(movie);
    } catch (const std::exception& error) {
        return label + ": cannot write movie.json: " + error.what();
    }
    std::vector<ZipEntryOut> entries{{kManifestName, manifest}};
    for (const auto& [name, bytes] : movie.assets) {
        // The assets are shared pointers, which a movie built in code may have left null, so this
        // is checked before the dereference below.
        if (!bytes) {
            return label + ": asset " + inQuotes(name) + " has no bytes";
        }
        entries.push_back({name, *bytes});
    }
    std::string zipError;
    std::string archive = buildZip(entries, zipError);
    if (!zipError.empty()) {
        return label + ": " + zipError;
    }
    // What is written must read back: the real reader judges it, so an invalid movie is never
    // written.
    ReadResult check = readMovie(archive, label);
    if (!check.ok()) {
        std::string text = check.error();
        if (check.errors.size() > 1) {
            text += " (and " + std::to_string(check.errors.size() - 1) + " more faults)";
        }
        return text;
    }

    std::error_code error;
    if (path.has_parent_path()) {
        // A failure here is not examined: if the folder does not exist, opening the partial file
        // fails and is reported below.
        std::filesystem::create_directories(path.parent_path(), error);
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::filesystem::path partial = path;
    // Appends to the file name without a separator, so "a/b.zip" becomes "a/b.zip.partial" in the
    // same folder and the rename need not cross file systems.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        // Closed before the test, because buffered bytes may only be written now; an open, write
        // or flush that failed shows in the stream state.
        out.close();
        if (!out) {
            std::filesystem::remove(partial, error);
            return label + ": cannot write the file";
        }
    }
    std::filesystem::rename(partial, path, error);
    if (error) {
        // The message is taken first, since the remove below reuses `error` and would overwrite
        // the reason.
        std::string why = error.message();
        std::filesystem::remove(partial, error);
        return label + ": cannot write the file: " + why;
    }
    return {};
}

}  // namespace reel
