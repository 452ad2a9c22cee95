#pragma once

// Where the entries of a movie come from: a zip archive in memory or a source folder. Both
// read an entry only up to a given number of bytes, whatever the entry claims to hold.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/movie/movie_faults.h"

struct zip;  // libzip's archive handle

namespace reel {

struct EntryRead {
    std::string bytes;
    bool tooLarge = false;  // it holds more than the limit given
    std::string error;      // why it could not be read; empty when it could
};

class EntrySource {
  public:
    virtual ~EntrySource() = default;
    virtual bool has(const std::string& name) const = 0;
    virtual EntryRead read(const std::string& name, uint64_t limit) = 0;
    // "in the archive", "in the folder": where a missing entry was looked for.
    virtual const char* where() const = 0;
    // Whether `name` is there but was refused (and its fault already reported).
    virtual bool refused(const std::string& /*name*/) const { return false; }
    // Where else a file of this base name lies (e.g. "ex/movie.json"), empty when nowhere.
    virtual std::string elsewhere(const std::string& /*name*/) const { return {}; }
};

// A zip archive over bytes that must outlive it. Opening checks every entry's name, method
// and declared size; faults go to `faults`, and null is returned when the archive cannot be
// used at all.
class ZipArchive : public EntrySource {
  public:
    static std::unique_ptr<ZipArchive> open(std::string_view bytes, Faults& faults);
    ~ZipArchive() override;
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const std::string& name) const override { return m_entries.contains(name); }
    EntryRead read(const std::string& name, uint64_t limit) override;
    const char* where() const override { return "in the archive"; }
    bool refused(const std::string& name) const override { return m_refused.contains(name); }
    std::string elsewhere(const std::string& name) const override;

  private:
    explicit ZipArchive(::zip* archive) : m_archive(archive) {}

    ::zip* m_archive;                            // owned
    std::map<std::string, uint64_t> m_entries;   // name -> index, files only
    std::map<std::string, uint64_t> m_declared;  // name -> size the header claims
    std::set<std::string> m_refused;             // entries there but not readable
    std::vector<std::string> m_names;            // every file entry, in archive order
};

// A source folder: entries are files below it.
class FolderSource : public EntrySource {
  public:
    explicit FolderSource(std::filesystem::path root) : m_root(std::move(root)) {}

    bool has(const std::string& name) const override;
    EntryRead read(const std::string& name, uint64_t limit) override;
    const char* where() const override { return "in the folder"; }

  private:
    std::filesystem::path m_root;
};

// Reads a whole file of at most `limit` bytes.
EntryRead readWholeFile(const std::filesystem::path& path, uint64_t limit);

// One file of a zip archive to be written.
struct ZipEntryOut {
    std::string name;
    std::string_view bytes;  // must stay valid until buildZip returns
};

// A deflated zip archive of `entries`, in this order; empty with `error` set on failure.
std::string buildZip(const std::vector<ZipEntryOut>& entries, std::string& error);

}  // namespace reel
