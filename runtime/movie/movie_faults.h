#pragma once

// Collects the faults found in one movie file as one-line messages that name the file, the
// movie (once its name is known) and the place.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reel {

// `text` in single quotes, printable ASCII only (other bytes as \xNN), cut to a readable length,
// so that no name read from a file can break a message's one line.
std::string inQuotes(std::string_view text);

class Faults {
  public:
    // Past this many faults the rest are dropped and the checks stop early: a broken file must
    // not produce an unbounded report.
    static constexpr size_t kMaxKept = 100;

    explicit Faults(std::string label) : m_label(std::move(label)) {}

    void setMovieName(std::string_view name) { m_movieName = name; }

    // `place` is where the fault is ("symbol 'film': placement 3"), empty for the file as a whole.
    void add(std::string_view place, std::string_view message);

    bool empty() const { return m_count == 0; }
    size_t count() const { return m_count; }
    // True once further faults are only counted; long checks may stop early.
    bool full() const { return m_count >= kMaxKept; }

    // The messages, each prefixed with the file label (and the movie name where it differs
    // from the file's); a last line says so when the report was cut short.
    std::vector<std::string> lines() const;

  private:
    std::string prefix() const;

    std::string m_label;
    std::string m_movieName;
    std::vector<std::string> m_kept;
    size_t m_count = 0;
};

}  // namespace reel
