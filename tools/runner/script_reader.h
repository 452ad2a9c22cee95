#pragma once

// The runner's script, read one line at a time within a budget, so that a script that never
// ends a line (a device, a runaway generator) is refused instead of filling memory.

#include <cstddef>
#include <istream>
#include <string>

namespace reel {

class ScriptReader {
  public:
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxScriptBytes = 16u << 20;

    // `source` names the script in messages ("script FILE" or "standard input").
    ScriptReader(std::istream& in, std::string source);

    // The next line, without its newline. False at the end of the script or on a fault; after
    // a fault `error()` is one line saying what went wrong.
    bool next(std::string& line);
    const std::string& error() const { return m_error; }
    int lineNumber() const { return m_lineNumber; }

  private:
    bool fail(const std::string& what);

    std::istream& m_in;
    std::string m_source;
    std::string m_error;
    size_t m_total = 0;
    int m_lineNumber = 0;
};

}  // namespace reel
