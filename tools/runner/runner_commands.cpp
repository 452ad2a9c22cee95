/*
 * Carries out the script commands that drive and question a running app. playScript finds a
 * command by name in the table at the end and calls its function with the RunContext and the
 * line's argument, both as one text and split into words. A function checks its arguments before
 * it touches the session; the text it returns is a refusal that ends the script, and an empty one
 * lets it go on. Results, and failures that belong to the app's state or to writing a file, are
 * printed as lines starting with "= " instead.
 */
#include "tools/runner/runner_commands.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "platform/headless/headless_session.h"
#include "runtime/core/player.h"
#include "runtime/sound/wav_writer.h"
#include "tools/runner/screenshot_hook.h"
#include "tools/runner/stage_query.h"

namespace reel {

namespace {

// Bounds a single command, not the run: a script may give several `tick` lines.
constexpr long kMaxTicksPerCommand = 1000000;

// A whole number of decimal digits only, from 0 to `max`.
bool parseCount(const std::string& text, long max, long& out) {
    // Eighteen digits stay below 10^18, so with a 64-bit long the sum below cannot overflow before
    // it is compared with `max`. Leading zeros count toward the length; "007" reads as 7. `out`
    // changes only on success.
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
    // strtod sets errno on a range error but never clears it, so an old value would refuse a good
    // number. The finite check is needed besides, because "inf" and "nan" are read without any
    // error.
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
    // Two dots in a row would mean an empty name between them, as in "a..b"; the ends were checked
    // above.
    return path.find("..") == std::string::npos;
}

std::string tick(RunContext& run, const CommandLine& line) {
    long n = 1;
    // Without an argument n stays 1, and "tick 0" is accepted and does nothing.
    if (line.args.size() > 1 ||
        (line.args.size() == 1 && !parseCount(line.args[0], kMaxTicksPerCommand, n))) {
        return "tick takes a whole number from 0 to " + std::to_string(kMaxTicksPerCommand);
    }
    // Looks for a quit before each tick, so "tick 100" stops early when the app quits on the way.
    for (long i = 0; i < n && run.session.quits() == 0; ++i) {
        run.session.player().tick();
    }
    return {};
}

std::string tap(RunContext& run, const CommandLine& line) {
    if (line.args.size() != 1 || !wellFormedPath(line.args[0])) {
        return "tap takes one PATH";
    }
    DisplayObject* o = findByPath(run.session.player().stage(), line.arg, true);
    if (!o) {
        // A missing or unreachable object is an answer about the app, not a fault of the script,
        // so the empty return lets the next command run.
        std::cout << "= no object " << line.arg << '\n';
    } else if (!run.session.tap(*o)) {
        std::cout << "= no point reaches " << line.arg << '\n';
    }
    return {};
}

std::string tapAt(RunContext& run, const CommandLine& line) {
    double x = 0, y = 0;
    if (line.args.size() != 2 || !parseCoordinate(line.args[0], x) ||
        !parseCoordinate(line.args[1], y)) {
        return "tap-at takes X Y";
    }
    run.session.player().tapAt(x, y);
    return {};
}

std::string key(RunContext& run, const CommandLine& line) {
    if (line.args.size() != 1) {
        return "key takes back or a key";
    }
    AppRuntime& app = run.session.runtime();
    long code = 0;
    // Three forms: "back" sends the app's own back key code; a first digit makes the whole
    // argument a code, so "65" sends 65 and "7" sends 7, not the character '7'; otherwise the
    // first character's code is sent, 97 for "a". The single-word check above ensures there is a
    // first character.
    if (line.arg == "back") {
        app.notifyKey(app.backKeyCode());
    } else if (std::isdigit(static_cast<unsigned char>(line.arg[0]))) {
        if (!parseCount(line.arg, std::numeric_limits<int>::max(), code)) {
            return "key takes a key code from 0 to " +
                   std::to_string(std::numeric_limits<int>::max());
        }
        app.notifyKey(static_cast<int>(code));
    } else {
        // Through unsigned char, a byte above 127 gives a positive code where plain char is
        // signed.
        app.notifyKey(static_cast<unsigned char>(line.arg[0]));
    }
    return {};
}

std::string deactivate(RunContext& run, const CommandLine& line) {
    if (!line.args.empty()) {
        return "deactivate takes no argument";
    }
    run.session.runtime().notifyDeactivate();
    return {};
}

std::string activate(RunContext& run, const CommandLine& line) {
    if (!line.args.empty()) {
        return "activate takes no argument";
    }
    run.session.runtime().notifyActivate();
    return {};
}

std::string state(RunContext& run, const CommandLine& line) {
    if (line.args.size() != 1 || !wellFormedPath(line.args[0])) {
        return "state takes one PATH";
    }
    // Only reads: unlike `tap`, nothing is sent to the object that is found.
    DisplayObject* o = findByPath(run.session.player().stage(), line.arg, false);
    if (!o) {
        std::cout << "= no object " << line.arg << '\n';
    } else {
        std::cout << "= " << line.arg << ' ' << describeState(*o) << '\n';
    }
    return {};
}

std::string sounds(RunContext& run, const CommandLine& line) {
    if (!line.args.empty()) {
        return "sounds takes no argument";
    }
    auto voices = run.session.player().sounding();
    for (const auto& v : voices) {
        std::cout << "= sound " << v.name << " gain=" << formatDecimal(v.gain, 3) << '\n';
    }
    // The total comes last and is printed even when it is 0, so a reader can tell where the list
    // ends.
    std::cout << "= sounds " << voices.size() << '\n';
    return {};
}

std::string screenshot(RunContext& run, const CommandLine& line) {
    // `screenshot --hits FILE`: with the tap areas drawn over the picture.
    const bool hits = !line.args.empty() && line.args[0] == "--hits";
    std::string file = line.arg;
    if (hits) {
        // Cut from the raw argument, not taken from the split words, so a name with spaces stays
        // whole: "--hits  my shot.png" gives "my shot.png". With nothing after the option,
        // find_first_not_of returns npos, erase empties the text, and the check below refuses it.
        file = line.arg.substr(line.arg.find("--hits") + 6);
        file.erase(0, file.find_first_not_of(" \t"));
    }
    if (file.empty()) {
        return "screenshot takes FILE";
    }
    std::string fault = writeScreenshot(run.session.player(), run.session.pictures(), file, hits);
    // kNotAvailable is told apart from a real failure, so a script's output shows which of the two
    // it met; neither ends the run.
    if (fault == kNotAvailable) {
        std::cout << "= not available\n";
    } else if (!fault.empty()) {
        std::cout << "= screenshot failed: " << fault << '\n';
    }
    return {};
}

std::string wav(RunContext& run, const CommandLine& line) {
    if (line.arg.empty()) {
        return "wav takes FILE";
    }
    // The whole rest of the line is the file name, spaces included. The recorder has been filled
    // since before the movie started.
    std::string fault = run.recorder.writeWav(line.arg);
    if (!fault.empty()) {
        std::cout << "= wav failed: " << fault << '\n';
    }
    return {};
}

}  // namespace

// Built once and never changed, so the pointers findRunnerCommand hands out stay good until the
// program ends. A new command needs its function and a row here.
const std::vector<RunnerCommand>& runnerCommands() {
    static const std::vector<RunnerCommand> commands = {
        {"tick", "[N]", tick},
        {"tap", "PATH", tap},
        {"tap-at", "X Y", tapAt},
        {"key", "back | KEY", key},
        {"deactivate", "", deactivate},
        {"activate", "", activate},
        {"state", "PATH", state},
        {"sounds", "", sounds},
        {"screenshot", "[--hits] FILE", screenshot},
        {"wav", "FILE", wav},
    };
    return commands;
}

// The name must match exactly, case included. Null means an unknown command, which playScript
// reports with its line number before ending with 2.
const RunnerCommand* findRunnerCommand(std::string_view name) {
    for (const RunnerCommand& c : runnerCommands()) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

}  // namespace reel
