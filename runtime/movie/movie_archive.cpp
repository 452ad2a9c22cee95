#include "runtime/movie/movie_archive.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <system_error>

#include <zip.h>

#include "runtime/movie/movie_limits.h"
#include "runtime/movie/movie_names.h"

namespace reel {

namespace {

constexpr size_t kChunk = 64 * 1024;

// The file type bits of a Unix mode, and their value for a symbolic link.
constexpr zip_uint32_t kFileTypeMask = 0170000;
constexpr zip_uint32_t kLinkType = 0120000;

std::string zipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

std::string sizeText(uint64_t bytes) {
    if (bytes >= limits::kMiB && bytes % limits::kMiB == 0) {
        return std::to_string(bytes / limits::kMiB) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// The archive over `bytes`, or null with the fault.
zip_t* openZip(std::string_view bytes, Faults& faults) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        faults.add("", "cannot read the archive: " + zipErrorText(&error));
        return nullptr;
    }
    // No ZIP_CHECKCONS: it also demands that each local header's "version needed" equals the
    // central directory's, which zip64 writers (`zip -fz`) do not keep, refusing valid
    // archives. What is read is what the central directory describes: libzip finds each
    // entry's data through its local header and checks its size and CRC as it inflates.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        int code = zip_error_code_zip(&error);
        std::string text = zipErrorText(&error);
        faults.add("", code == ZIP_ER_NOZIP ? "not a movie file: not a zip archive"
                       : code == ZIP_ER_EXISTS
                           ? "two entries of the archive have the same name"
                           : "not a movie file: the zip archive is damaged (" + text + ")");
    }
    return archive;
}

// Why the file entry `index` cannot be read although it is there (encrypted, a link, packed
// another way); empty when it can.
std::string unreadable(zip_t* archive, zip_uint64_t index, const zip_stat_t& stat) {
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        return "is encrypted; pack it again without a password";
    }
    // A link stored as such (its target as the entry's bytes) is not a file of the movie;
    // unpacked, it would lead wherever it points.
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & kFileTypeMask) == kLinkType) {
        return "is a link; a movie holds plain files only";
    }
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE &&
        stat.comp_method != ZIP_CM_DEFLATE) {
        return "uses compression method " + std::to_string(stat.comp_method) +
               "; only stored and deflated entries are read (pack it with reel-tool pack, or "
               "zip without -Z)";
    }
    return {};
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(std::string_view bytes, Faults& faults) {
    zip_t* archive = openZip(bytes, faults);
    if (!archive) {
        return nullptr;
    }
    std::unique_ptr<ZipArchive> result(new ZipArchive(archive));

    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || static_cast<uint64_t>(count) > limits::kEntries) {
        faults.add("", "the archive has " + std::to_string(count) + " entries; at most " +
                           std::to_string(limits::kEntries) + " are allowed");
        return nullptr;
    }
    uint64_t declaredTotal = 0;
    std::set<std::string> seen;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0 || !stat.name) {
            faults.add(
                "", "entry " + std::to_string(i + 1) + " cannot be read: " + zip_strerror(archive));
            continue;
        }
        std::string name = stat.name;
        std::string place = "entry " + inQuotes(name);
        bool folder = name.ends_with('/');
        std::string why = assetNameFault(folder ? std::string_view(name).substr(0, name.size() - 1)
                                                : std::string_view(name));
        if (!why.empty()) {
            faults.add(place, "the name " + why);
            continue;
        }
        if (!seen.insert(name).second) {
            faults.add(place, "the name is in the archive twice");
            continue;
        }
        if (folder) {
            continue;
        }
        result->m_names.push_back(name);
        if (std::string refusal = unreadable(archive, i, stat); !refusal.empty()) {
            faults.add(place, refusal);
            result->m_refused.insert(name);
            continue;
        }
        // The declared size catches most oversized entries early; reading counts again.
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > limits::kEntryBytes) {
            faults.add(place, "holds " + std::to_string(stat.size) + " bytes, more than " +
                                  sizeText(limits::kEntryBytes));
            continue;
        }
        declaredTotal += stat.size;
        result->m_entries.emplace(name, i);
        if (stat.valid & ZIP_STAT_SIZE) {
            result->m_declared.emplace(name, stat.size);
        }
    }
    if (declaredTotal > limits::kTotalBytes) {
        faults.add("", "the entries hold " + std::to_string(declaredTotal) +
                           " bytes together, more than " + sizeText(limits::kTotalBytes));
    }
    return result;
}

std::string ZipArchive::elsewhere(const std::string& name) const {
    for (const std::string& other : m_names) {
        if (other.ends_with("/" + name)) {
            return other;
        }
    }
    return {};
}

ZipArchive::~ZipArchive() {
    zip_discard(m_archive);
}

EntryRead ZipArchive::read(const std::string& name, uint64_t limit) {
    EntryRead result;
    auto it = m_entries.find(name);
    if (it == m_entries.end()) {
        result.error = "is not in the archive";
        return result;
    }
    zip_file_t* file = zip_fopen_index(m_archive, it->second, 0);
    if (!file) {
        result.error = std::string("cannot be opened: ") + zip_strerror(m_archive);
        return result;
    }
    // Grow with what actually inflates, one chunk past the limit at most: the header's size
    // is not trusted beyond a first read of that size (so a truthful entry reads in one go).
    std::string& bytes = result.bytes;
    auto declared = m_declared.find(name);
    bool first = true;
    while (true) {
        size_t have = bytes.size();
        uint64_t room = limit + 1 - have;
        uint64_t step = kChunk;
        if (first && declared != m_declared.end()) {
            step = declared->second + 1;
        }
        first = false;
        size_t want = room < step ? static_cast<size_t>(room) : static_cast<size_t>(step);
        bytes.resize(have + want);
        zip_int64_t got = zip_fread(file, bytes.data() + have, want);
        if (got < 0) {
            result.error = std::string("cannot be read: ") + zip_file_strerror(file);
            bytes.clear();
            break;
        }
        bytes.resize(have + static_cast<size_t>(got));
        if (declared != m_declared.end() && bytes.size() > declared->second) {
            // It inflates past the size its header declares: refuse it here rather than at the
            // entry limit, which would cost that much time and memory.
            result.error = "inflates past the " + std::to_string(declared->second) +
                           " bytes its header declares";
            bytes.clear();
            break;
        }
        if (got > 0 && static_cast<size_t>(got) < want) {
            // A short read is most likely the end: make sure with a probe of one byte rather
            // than growing the buffer by a whole chunk for nothing.
            char probe = 0;
            zip_int64_t more = zip_fread(file, &probe, 1);
            if (more < 0) {
                result.error = std::string("cannot be read: ") + zip_file_strerror(file);
                bytes.clear();
                break;
            }
            if (more == 0) {
                got = 0;
            } else {
                bytes.push_back(probe);
            }
        }
        if (bytes.size() > limit) {
            result.tooLarge = true;
            bytes.clear();
            break;
        }
        if (got == 0) {
            break;
        }
    }
    zip_fclose(file);
    if (result.error.empty() && !result.tooLarge && declared != m_declared.end() &&
        bytes.size() < declared->second) {
        // Cut short, or a header that lies: either way not the entry it claims to be.
        result.error = "holds " + std::to_string(bytes.size()) + " bytes, fewer than the " +
                       std::to_string(declared->second) + " its header declares";
        bytes.clear();
    }
    return result;
}

bool FolderSource::has(const std::string& name) const {
    std::error_code error;
    return std::filesystem::is_regular_file(m_root / name, error);
}

EntryRead FolderSource::read(const std::string& name, uint64_t limit) {
    // Through a link, a file of the folder may be any file of the machine: only what stays
    // below the folder is read.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(m_root, error);
    const std::filesystem::path file = std::filesystem::weakly_canonical(m_root / name, error);
    const auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (error || r != root.end()) {
        EntryRead result;
        result.error = "is a link that leads out of the folder";
        return result;
    }
    return readWholeFile(file, limit);
}

EntryRead readWholeFile(const std::filesystem::path& path, uint64_t limit) {
    EntryRead result;
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        result.error = "is a folder, not a file";
        return result;
    }
    uint64_t size = std::filesystem::file_size(path, error);
    if (error) {
        result.error = "cannot be read: " + (error == std::errc::no_such_file_or_directory
                                                 ? std::string("no such file")
                                                 : error.message());
        return result;
    }
    if (size > limit) {
        result.tooLarge = true;
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot be opened";
        return result;
    }
    // Read what is there, up to one byte past the limit, in case the file grew meanwhile.
    std::string& bytes = result.bytes;
    while (in) {
        size_t have = bytes.size();
        uint64_t room = limit + 1 - have;
        size_t want = room < kChunk ? static_cast<size_t>(room) : kChunk;
        bytes.resize(have + want);
        in.read(bytes.data() + have, static_cast<std::streamsize>(want));
        bytes.resize(have + static_cast<size_t>(in.gcount()));
        if (bytes.size() > limit) {
            result.tooLarge = true;
            bytes.clear();
            return result;
        }
    }
    if (in.bad()) {
        result.error = "cannot be read";
        bytes.clear();
    }
    return result;
}

std::string buildZip(const std::vector<ZipEntryOut>& entries, std::string& error) {
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!buffer) {
        error = zipErrorText(&zipError);
        return {};
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        zip_source_free(buffer);
        error = zipErrorText(&zipError);
        return {};
    }
    // Keep the buffer past zip_close, which writes the archive into it.
    zip_source_keep(buffer);
    // A fixed time keeps packed movies the same byte for byte from one build to the next.
    constexpr time_t kEntryTime = 1577836800;  // 2020-01-01
    for (const ZipEntryOut& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index =
            data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            error = "cannot add " + inQuotes(entry.name) + ": " + zip_strerror(archive);
            if (data) {
                zip_source_free(data);
            }
            zip_discard(archive);
            zip_source_free(buffer);
            return {};
        }
        auto i = static_cast<zip_uint64_t>(index);
        // Sounds are compressed already: store them, so reading them is a plain copy.
        bool media = entry.name.ends_with(".opus");
        zip_set_file_compression(archive, i, media ? ZIP_CM_STORE : ZIP_CM_DEFLATE, media ? 0 : 9);
        zip_file_set_mtime(archive, i, kEntryTime, 0);
    }
    if (zip_close(archive) != 0) {
        error = std::string("cannot write the archive: ") + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        return {};
    }
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) &&
        zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<size_t>(stat.size));
        zip_int64_t got = zip_source_read(buffer, bytes.data(), bytes.size());
        zip_source_close(buffer);
        if (got < 0 || static_cast<uint64_t>(got) != stat.size) {
            bytes.clear();
            error = "cannot read back the archive written";
        }
    } else {
        error = "cannot read back the archive written";
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace reel
