/*
 * Hands out a script line by line from a stream's buffer, counting bytes as it goes; the first
 * fault is stored and stops later reads.
 */
#include "tools/runner/script_reader.h"

#include <utility>

namespace reel {

ScriptReader::ScriptReader(std::istream& in, std::string source)
    : m_in(in), m_source(std::move(source)) {}

bool ScriptReader::fail(const std::string& what) {
    m_error = m_source + ": " + what;
    return false;
}

bool ScriptReader::next(std::string& line) {
    if (!m_error.empty()) {
        return false;
    }
    line.clear();
    std::streambuf* buf = m_in.rdbuf();
    bool any = false;
    for (;;) {
        int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        // A lone newline counts too, so a blank line comes back as empty text and isn't taken for
        // the end.
        any = true;
        if (++m_total > kMaxScriptBytes) {
            return fail("longer than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
        }
        if (c == '\n') {
            break;
        }
        // Tested after the newline check, so a line of exactly 4096 bytes passes and byte 4097
        // fails.
        if (line.size() == kMaxLineBytes) {
            return fail("line " + std::to_string(m_lineNumber + 1) + " is longer than " +
                        std::to_string(kMaxLineBytes) + " bytes");
        }
        line.push_back(static_cast<char>(c));
    }
    if (!any) {
        return false;
    }
    ++m_lineNumber;
    return true;
}

}  // namespace reel
