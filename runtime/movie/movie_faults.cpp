/*
 * Turns each reported fault into one bounded line of printable ASCII and heads those lines with
 * the file's label when they are asked for. Faults::add counts every fault but keeps text for the
 * first kMaxKept alone. The prefix is built in lines(), so a movie name set after some faults were
 * added still shows on them.
 */
#include "runtime/movie/movie_faults.h"

#include <filesystem>

namespace reel {

namespace {

constexpr size_t kQuotedLength = 80;
// The last guard of a report's one line: whatever a message quotes, it is cut here.
constexpr size_t kLineLength = 1000;

// Control characters and bytes past ASCII become \xNN; the rest is kept as is.
void appendPrintable(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (char c : text) {
        // A plain char may be signed, and a negative one shifted right would index outside kHex.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
}

}  // namespace

std::string inQuotes(std::string_view text) {
    std::string out = "'";
    // The limit counts bytes before escaping: 80 control characters still print as 320.
    if (text.size() > kQuotedLength) {
        appendPrintable(out, text.substr(0, kQuotedLength));
        out += "...";
    } else {
        appendPrintable(out, text);
    }
    out += "'";
    return out;
}

void Faults::add(std::string_view place, std::string_view message) {
    ++m_count;
    if (m_kept.size() >= kMaxKept) {
        return;
    }
    std::string line;
    appendPrintable(line, place);
    if (!place.empty()) {
        line += ": ";
    }
    appendPrintable(line, message);
    if (line.size() > kLineLength) {
        line.resize(kLineLength);
        line += "...";
    }
    m_kept.push_back(std::move(line));
}

std::string Faults::prefix() const {
    std::string out;
    appendPrintable(out, m_label);
    // With the label "a/film.reel" the stem is "film", so a movie of that name is not named twice.
    if (!m_movieName.empty() && std::filesystem::path(m_label).stem().string() != m_movieName) {
        out += " (movie " + inQuotes(m_movieName) + ")";
    }
    return out + ": ";
}

std::vector<std::string> Faults::lines() const {
    std::string head = prefix();
    std::vector<std::string> out;
    out.reserve(m_kept.size() + 1);
    for (const std::string& line : m_kept) {
        out.push_back(head + line);
    }
    if (m_count >= kMaxKept) {
        out.push_back(head + "stopped after " + std::to_string(kMaxKept) +
                      " faults; there may be more");
    }
    return out;
}

}  // namespace reel
