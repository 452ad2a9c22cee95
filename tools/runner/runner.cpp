#include "tools/runner/runner.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "runtime/sound/wav_writer.h"
#include "tools/runner/screenshot_hook.h"
#include "tools/runner/script_reader.h"

namespace reel {

namespace {

std::string formatNumber(double v, int decimals) {
    double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    if (r == 0) {
        r = 0;  // no "-0"
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') {
            s.pop_back();
        }
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return s;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, '.')) {
        parts.push_back(part);
    }
    return parts;
}

// Looks for parts[index...] below `from`: parts[index] may sit anywhere below (first part)
// or only behind unnamed objects (later parts).
DisplayObject* findFrom(DisplayObject& from, const std::vector<std::string>& parts, size_t index,
                        bool anywhere, bool shownOnly) {
    const Container* box = from.asContainer();
    if (!box) {
        return nullptr;
    }
    const auto& children = box->children();
    for (size_t i = children.size(); i-- > 0;) {
        DisplayObject& child = *children[i];
        if (shownOnly && !child.visible()) {
            continue;
        }
        if (child.name() == parts[index]) {
            if (index + 1 == parts.size()) {
                return &child;
            }
            if (DisplayObject* found = findFrom(child, parts, index + 1, false, shownOnly)) {
                return found;
            }
        }
        if (anywhere || child.name().empty()) {
            if (DisplayObject* found = findFrom(child, parts, index, anywhere, shownOnly)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

namespace {

// An event as --events prints it, after "# ".
std::string eventLine(const HeadlessNote& note) {
    switch (note.kind) {
        case HeadlessNote::Frame:
            return "frame " + note.text;
        case HeadlessNote::LoadStarted:
            return "load started " + note.text;
        case HeadlessNote::LoadCompleted:
            return "load completed " + note.text;
        case HeadlessNote::SoundStarted:
            return "sound started " + note.text;
        case HeadlessNote::SoundStopped:
            return "sound stopped " + note.text;
        case HeadlessNote::Trace:
            break;
    }
    return note.text;
}

bool mentionsWav(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::istringstream words(line);
        std::string command;
        if (words >> command && command == "wav") {
            return true;
        }
    }
    return false;
}

constexpr long kMaxTicksPerCommand = 1000000;

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// A whole number of decimal digits only, from 0 to `max`.
bool parseCount(const std::string& text, long max, long& out) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        n = n * 10 + (c - '0');
    }
    if (n > max) {
        return false;
    }
    out = n;
    return true;
}

// A finite decimal number, all of `text`.
bool parseCoordinate(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// A path of instance names joined by '.', none of them empty.
bool wellFormedPath(const std::string& path) {
    if (path.empty() || path.front() == '.' || path.back() == '.') {
        return false;
    }
    return path.find("..") == std::string::npos;
}

// Where the commands come from: the script file, read whole before the app starts (so that
// a `wav` further on is known in time), or standard input, read as the run goes.
class ScriptSource {
  public:
    explicit ScriptSource(std::istream& in) : m_reader(std::in_place, in, "standard input") {}
    explicit ScriptSource(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    bool next(std::string& line) {
        if (m_lines) {
            if (m_index == m_lines->size()) {
                return false;
            }
            line = (*m_lines)[m_index++];
            return true;
        }
        return m_reader->next(line);
    }
    bool mentionsWav() const { return m_lines && reel::mentionsWav(*m_lines); }
    const std::string& error() const {
        static const std::string none;
        return m_reader ? m_reader->error() : none;
    }

  private:
    std::optional<std::vector<std::string>> m_lines;
    size_t m_index = 0;
    std::optional<ScriptReader> m_reader;
};

// The script file's lines, or a one-line fault.
bool readScriptFile(const std::string& file, std::vector<std::string>& lines, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = "cannot read script " + file + ": it is a folder";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        error = "cannot read script " + file;
        return false;
    }
    ScriptReader reader(in, "script " + file);
    for (std::string line; reader.next(line);) {
        lines.push_back(std::move(line));
    }
    if (!reader.error().empty()) {
        error = reader.error();
        return false;
    }
    if (in.bad()) {
        error = "cannot read script " + file;
        return false;
    }
    return true;
}

}  // namespace

DisplayObject* findByPath(DisplayObject& root, const std::string& path, bool shownOnly) {
    std::vector<std::string> parts = splitPath(path);
    if (parts.empty()) {
        return nullptr;
    }
    for (const auto& p : parts) {
        if (p.empty()) {
            return nullptr;
        }
    }
    return findFrom(root, parts, 0, true, shownOnly);
}

std::string describeState(const DisplayObject& o) {
    std::ostringstream s;
    const Clip* clip = o.asClip();
    const Container* box = o.asContainer();
    const ColorTransform& ct = o.colorTransform();
    s << "visible=" << (o.visible() ? 1 : 0);
    if (clip) {
        s << " frame=" << clip->currentFrame() << '/' << clip->totalFrames()
          << " playing=" << (clip->isPlaying() ? 1 : 0);
    } else {
        s << " frame=0/0 playing=0";
    }
    s << " x=" << formatNumber(o.x(), 2) << " y=" << formatNumber(o.y(), 2)
      << " ct=" << formatNumber(ct.redMultiplier, 3) << ',' << formatNumber(ct.greenMultiplier, 3)
      << ',' << formatNumber(ct.blueMultiplier, 3) << ',' << formatNumber(ct.alphaMultiplier, 3)
      << ',' << formatNumber(ct.redOffset, 0) << ',' << formatNumber(ct.greenOffset, 0) << ','
      << formatNumber(ct.blueOffset, 0) << ',' << formatNumber(ct.alphaOffset, 0)
      << " children=" << (box ? box->numChildren() : 0);
    return s.str();
}

bool parseRunnerArgs(int argc, char** argv, int first, RunnerOptions& options,
                     std::vector<std::string>& rest, std::string& error) {
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--arch") {
            if (!value(options.architecture)) {
                return false;
            }
        } else if (a == "--package") {
            if (!value(v)) {
                return false;
            }
            options.packageDir = v;
        } else if (a == "--script") {
            if (!value(options.scriptFile)) {
                return false;
            }
        } else if (a == "--load-ticks") {
            if (!value(v)) {
                return false;
            }
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 0 || n > 1000000) {
                error = "--load-ticks takes a whole number from 0 to 1000000";
                return false;
            }
            options.loadTicks = static_cast<int>(n);
        } else if (a == "--events") {
            options.events = true;
        } else {
            rest.push_back(a);
        }
    }
    return true;
}

int runHeadless(const RunnerOptions& options, const ClassSetup& setup) {
    std::optional<ScriptSource> script;
    if (options.scriptFile.empty()) {
        script.emplace(std::cin);
    } else {
        std::vector<std::string> lines;
        std::string fault;
        if (!readScriptFile(options.scriptFile, lines, fault)) {
            std::cerr << fault << '\n';
            return 2;
        }
        script.emplace(std::move(lines));
    }
    const bool record = options.scriptFile.empty() || script->mentionsWav();

    HeadlessOptions sessionOptions;
    sessionOptions.packageDir = options.packageDir;
    sessionOptions.loadTicks = options.loadTicks;
    sessionOptions.loadThreads = true;
    if (!options.architecture.empty()) {
        sessionOptions.architecture = options.architecture;
    }
    HeadlessSession session(sessionOptions);
    session.setListener([events = options.events](const HeadlessNote& note) {
        if (note.kind == HeadlessNote::Trace) {
            std::cout << note.text << '\n';
        } else if (events) {
            std::cout << "# " << eventLine(note) << '\n';
        }
    });
    Player& player = session.player();
    HeadlessAppRuntime& app = session.runtime();
    auto quit = [&session] { return session.quits() > 0; };

    WavRecorder recorder;
    if (record) {
        player.setAudioSink([&recorder](const float* f, size_t n) { recorder.append(f, n); });
    }

    if (setup) {
        setup(player, app);
    }
    std::string error = player.startMain(options.mainAddress);
    if (!error.empty()) {
        std::cerr << error << '\n';
        return 1;
    }

    auto finishQuit = [&] {
        std::cout << "# quit" << std::endl;
        return 0;
    };
    if (quit()) {
        return finishQuit();
    }

    std::string line;
    int lineNumber = 0;
    auto refuse = [&](const std::string& what) {
        std::cout.flush();
        std::cerr << "line " << lineNumber << ": " << what << '\n';
        return 2;
    };
    while (script->next(line)) {
        ++lineNumber;
        if (auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) {
            continue;
        }
        std::string arg;
        std::getline(words >> std::ws, arg);
        while (!arg.empty() && std::isspace(static_cast<unsigned char>(arg.back()))) {
            arg.pop_back();
        }
        const std::vector<std::string> args = splitWords(arg);

        if (command == "tick") {
            long n = 1;
            if (args.size() > 1 ||
                (args.size() == 1 && !parseCount(args[0], kMaxTicksPerCommand, n))) {
                return refuse("tick takes a whole number from 0 to " +
                              std::to_string(kMaxTicksPerCommand));
            }
            for (long i = 0; i < n && !quit(); ++i) {
                player.tick();
            }
        } else if (command == "tap") {
            if (args.size() != 1 || !wellFormedPath(args[0])) {
                return refuse("tap takes one PATH");
            }
            DisplayObject* o = findByPath(player.stage(), arg, true);
            if (!o) {
                std::cout << "= no object " << arg << '\n';
            } else if (!session.tap(*o)) {
                std::cout << "= no point reaches " << arg << '\n';
            }
        } else if (command == "tap-at") {
            double x = 0, y = 0;
            if (args.size() != 2 || !parseCoordinate(args[0], x) || !parseCoordinate(args[1], y)) {
                return refuse("tap-at takes X Y");
            }
            player.tapAt(x, y);
        } else if (command == "key") {
            if (args.size() != 1) {
                return refuse("key takes back or a key");
            }
            long code = 0;
            if (arg == "back") {
                app.notifyKey(app.backKeyCode());
            } else if (std::isdigit(static_cast<unsigned char>(arg[0]))) {
                if (!parseCount(arg, std::numeric_limits<int>::max(), code)) {
                    return refuse("key takes a key code from 0 to " +
                                  std::to_string(std::numeric_limits<int>::max()));
                }
                app.notifyKey(static_cast<int>(code));
            } else {
                app.notifyKey(static_cast<unsigned char>(arg[0]));
            }
        } else if (command == "deactivate" || command == "activate" || command == "sounds") {
            if (!args.empty()) {
                return refuse(command + " takes no argument");
            }
            if (command == "deactivate") {
                app.notifyDeactivate();
            } else if (command == "activate") {
                app.notifyActivate();
            } else {
                auto voices = player.sounding();
                for (const auto& v : voices) {
                    std::cout << "= sound " << v.name << " gain=" << formatNumber(v.gain, 3)
                              << '\n';
                }
                std::cout << "= sounds " << voices.size() << '\n';
            }
        } else if (command == "state") {
            if (args.size() != 1 || !wellFormedPath(args[0])) {
                return refuse("state takes one PATH");
            }
            DisplayObject* o = findByPath(player.stage(), arg, false);
            if (!o) {
                std::cout << "= no object " << arg << '\n';
            } else {
                std::cout << "= " << arg << ' ' << describeState(*o) << '\n';
            }
        } else if (command == "screenshot") {
            // `screenshot --hits FILE`: with the tap areas drawn over the picture.
            const bool hits = !args.empty() && args[0] == "--hits";
            std::string file = arg;
            if (hits) {
                file = arg.substr(arg.find("--hits") + 6);
                file.erase(0, file.find_first_not_of(" \t"));
            }
            if (file.empty()) {
                return refuse("screenshot takes FILE");
            }
            std::string fault = writeScreenshot(player, session.pictures(), file, hits);
            if (fault == kNotAvailable) {
                std::cout << "= not available\n";
            } else if (!fault.empty()) {
                std::cout << "= screenshot failed: " << fault << '\n';
            }
        } else if (command == "wav") {
            if (arg.empty()) {
                return refuse("wav takes FILE");
            }
            std::string fault = recorder.writeWav(arg);
            if (!fault.empty()) {
                std::cout << "= wav failed: " << fault << '\n';
            }
        } else {
            return refuse("unknown command '" + command + "'");
        }
        if (quit()) {
            return finishQuit();
        }
    }
    if (!script->error().empty()) {
        std::cout.flush();
        std::cerr << script->error() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace reel
