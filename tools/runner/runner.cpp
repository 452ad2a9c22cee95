/*
 * Runs a main movie headless under a script of commands and turns the outcome into an exit code.
 * runHeadless opens the script source first, then builds the session, attaches the listener and,
 * if needed, the sound recorder, lets the caller register classes, and starts the movie; only then
 * does playScript read lines, look up each command and run it. Session and recorder are shared
 * with the commands through the RunContext. Answers, traces and events go to stdout, while faults
 * that end the run go to stderr.
 */
#include "tools/runner/runner.h"

#include <cctype>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/headless/headless_session.h"
#include "platform/program_args.h"
#include "runtime/core/player.h"
#include "runtime/sound/wav_writer.h"
#include "tools/runner/runner_commands.h"
#include "tools/runner/script_reader.h"

namespace reel {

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
        // Traces get no wording of their own: the listener in runHeadless prints them itself,
        // without "# ", whether or not --events is given.
        case HeadlessNote::Trace:
            break;
    }
    return note.text;
}

// Looks at the first word of each line only, so a `wav` in an argument or after a "# " does not
// count.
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

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

// A script line's command and its argument (the rest of the line, without white space at its
// ends), up to a '#'; false for a line with no command.
bool commandOf(std::string line, std::string& command, std::string& arg) {
    // The cut comes before the split, so no argument can hold a '#'. "tap a.b  # open" gives the
    // command "tap" and the argument "a.b".
    if (auto hash = line.find('#'); hash != std::string::npos) {
        line.erase(hash);
    }
    std::istringstream words(line);
    if (!(words >> command)) {
        return false;
    }
    // The caller must pass `arg` in empty: for a command standing alone the stream is already at
    // its end, and getline fails without touching `arg`. playScript declares both strings afresh
    // for each line.
    std::getline(words >> std::ws, arg);
    while (!arg.empty() && std::isspace(static_cast<unsigned char>(arg.back()))) {
        arg.pop_back();
    }
    return true;
}

// Where the commands come from: the script file, read whole before the app starts (so that
// a `wav` further on is known in time), or standard input, read as the run goes.
class ScriptSource {
  public:
    explicit ScriptSource(std::istream& in) : m_reader(std::in_place, in, "standard input") {}
    explicit ScriptSource(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    bool next(std::string& line) {
        // Each constructor fills exactly one of m_lines and m_reader, so when there are no lines
        // the reader is there to use.
        if (m_lines) {
            if (m_index == m_lines->size()) {
                return false;
            }
            line = (*m_lines)[m_index++];
            return true;
        }
        return m_reader->next(line);
    }
    // Answers false for standard input, whose lines are not known ahead; runHeadless covers that
    // case by recording regardless.
    bool mentionsWav() const { return m_lines && reel::mentionsWav(*m_lines); }
    const std::string& error() const {
        // Static because a reference is returned. A script file has no error left to report here:
        // readScriptFile has already dealt with it before the source was made.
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
    // On some systems a folder opens like a file and fails only on reading, so it is told apart
    // first. The error_code form keeps a failed check from throwing; such a path then goes on to
    // the open below.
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
    // The reading loop also ends when the device fails; bad() tells that from the normal end, so a
    // script cut short is not played as if whole.
    if (in.bad()) {
        error = "cannot read script " + file;
        return false;
    }
    return true;
}

// Plays the script's commands one by one until it ends or the app quits; the exit code.
int playScript(ScriptSource& script, RunContext& context) {
    auto quit = [&context] { return context.session.quits() > 0; };
    auto finishQuit = [&] {
        std::cout << "# quit" << std::endl;
        return 0;
    };
    // The app may quit while the main movie starts, before a single command has been read.
    if (quit()) {
        return finishQuit();
    }

    std::string line;
    int lineNumber = 0;
    // Flushes stdout first so that the answers of earlier commands appear before the fault when
    // both streams go to the same place.
    auto refuse = [&](const std::string& what) {
        std::cout.flush();
        std::cerr << "line " << lineNumber << ": " << what << '\n';
        return 2;
    };
    while (script.next(line)) {
        // Counted before blank and comment lines are skipped, so they count too and the number in
        // a fault agrees with the script.
        ++lineNumber;
        std::string command, arg;
        if (!commandOf(line, command, arg)) {
            continue;
        }
        const RunnerCommand* c = findRunnerCommand(command);
        if (!c) {
            return refuse("unknown command '" + command + "'");
        }
        // A command returns text only when it refuses its arguments, and that ends the run with 2.
        // A failure it prints itself as "= ..." returns nothing, and the script goes on.
        if (std::string refusal = c->run(context, {arg, splitWords(arg)}); !refusal.empty()) {
            return refuse(refusal);
        }
        // Checked after each command: once the app has quit, the remaining lines are not run, and
        // the exit code is 0.
        if (quit()) {
            return finishQuit();
        }
    }
    // next() gives false both at the end and on a fault; only the error text tells them apart.
    if (!script.error().empty()) {
        std::cout.flush();
        std::cerr << script.error() << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

bool parseRunnerArgs(int argc, char** argv, int first, RunnerOptions& options,
                     std::vector<std::string>& rest, std::string& error) {
    for (int i = first; i < argc; ++i) {
        const std::string a = argv[i];
        const ArgRead harness = readHarnessArg(argc, argv, i, options.harness, error);
        if (harness == ArgRead::Fault) {
            return false;
        }
        if (harness == ArgRead::Read) {
            continue;
        }
        if (a == "--script") {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            // The next argument is taken as the file name whatever it looks like, even if it
            // starts with "--".
            options.scriptFile = argv[++i];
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
    // Sound must be recorded from the start, since a `wav` comes after the ticks it is to save. A
    // script file shows in advance whether it has one; commands from standard input do not, so
    // there recording is always on.
    const bool record = options.scriptFile.empty() || script->mentionsWav();

    HeadlessOptions sessionOptions = options.harness;
    sessionOptions.loadThreads = true;
    HeadlessSession session(sessionOptions);
    // The listener and the sound sink are set before startMain, so what happens while the movie
    // starts is reported and recorded as well.
    session.setListener([events = options.events](const HeadlessNote& note) {
        if (note.kind == HeadlessNote::Trace) {
            std::cout << note.text << '\n';
        } else if (events) {
            std::cout << "# " << eventLine(note) << '\n';
        }
    });
    Player& player = session.player();

    WavRecorder recorder;
    RunContext context{session, recorder};
    if (record) {
        player.setAudioSink([&recorder](const float* f, size_t n) { recorder.append(f, n); });
    }

    if (setup) {
        setup(player, session.runtime());
    }
    std::string error = player.startMain(options.mainAddress);
    if (!error.empty()) {
        // Named by its path, not only by its address: a wrong --package is the likeliest cause.
        const std::string label = options.mainAddress + ": ";
        // With the address "shell.reel" and the package folder "pkg", "shell.reel: X" becomes
        // "pkg/shell.reel: X". An error that does not begin with the address is printed unchanged.
        if (error.starts_with(label)) {
            error = (options.harness.packageDir / options.mainAddress).string() + ": " +
                    error.substr(label.size());
        }
        std::cerr << error << '\n';
        return 1;
    }
    return playScript(*script, context);
}

}  // namespace reel
