/*
 * Builds the help, usage and version texts and reads the options shared by the harness programs. A
 * program describes itself in a ProgramUsage, from which the texts are laid out. For its arguments
 * it calls readHarnessArg at each position and handles whatever comes back as NotOurs itself.
 */
#include "platform/program_args.h"

#include <algorithm>
#include <cstdio>

#include "platform/headless/headless_session.h"

namespace reel {

namespace {

constexpr int kMaxLoadTicks = 1000000;

// A whole number of decimal digits only, from 0 to `max`.
bool parseCount(std::string_view text, int max, int& out) {
    // At most nine digits are let through, so the largest value, 999999999, fits a 32-bit int and
    // std::stoi cannot throw. Signs, spaces and leading-zero forms longer than nine digits fail
    // here. `out` keeps its old value on every failure.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos) {
        return false;
    }
    const int n = std::stoi(std::string(text));
    if (n > max) {
        return false;
    }
    out = n;
    return true;
}

}  // namespace

// These constants have external linkage only because the header declares them extern; a plain
// const at namespace scope would be private to this file.
const ProgramOption kHelpOption{"--help", "print this help and exit"};
const ProgramOption kVersionOption{"--version", "print the version and exit"};
const ProgramOption kArchOption{"--arch TEXT",
                                "the architecture the app is told (default: this machine's)"};
const ProgramOption kPackageOption{"--package DIR",
                                   "the app package (default: the one beside the program)"};
const ProgramOption kLoadTicksOption{"--load-ticks N",
                                     "a load completes N ticks after it starts (default 1)"};

std::string usageLines(const ProgramUsage& usage) {
    std::string out;
    for (size_t i = 0; i < usage.forms.size(); ++i) {
        // Seven spaces match the length of "usage: ", so further forms line up under the first. An
        // empty form prints the bare program name, and an empty list of forms gives no text.
        out += (i == 0 ? "usage: " : "       ") + std::string(usage.name);
        if (!usage.forms[i].empty()) {
            out += ' ' + std::string(usage.forms[i]);
        }
        out += '\n';
    }
    return out;
}

std::string helpText(const ProgramUsage& usage) {
    // Works on a copy, so the caller's list does not gain the two common options.
    std::vector<ProgramOption> options = usage.options;
    options.push_back(kHelpOption);
    options.push_back(kVersionOption);
    size_t width = 0;
    for (const ProgramOption& o : options) {
        width = std::max(width, o.flag.size());
    }
    std::string out = usageLines(usage) + std::string(usage.purpose) + "\n\n";
    for (const ProgramOption& o : options) {
        // Pads each flag to the longest one plus two spaces. If "--load-ticks N" (14 characters)
        // is the longest, "--help" is followed by 10 spaces.
        out += "  " + std::string(o.flag) + std::string(width + 2 - o.flag.size(), ' ') +
               std::string(o.meaning) + '\n';
    }
    return out;
}

std::string versionText(std::string_view name) {
    return std::string(name) + " " + REEL_VERSION + "\n";
}

bool answerHelpOrVersion(int argc, char** argv, const ProgramUsage& usage) {
    // The first match from the left decides which text is printed, and later arguments are not
    // looked at.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h" || a == "--version") {
            const std::string text = a == "--version" ? versionText(usage.name) : helpText(usage);
            std::fputs(text.c_str(), stdout);
            return true;
        }
    }
    return false;
}

ArgRead readHarnessArg(int argc, char** argv, int& i, HeadlessOptions& options,
                       std::string& error) {
    const std::string_view a = argv[i];
    if (a != "--arch" && a != "--package" && a != "--load-ticks") {
        return ArgRead::NotOurs;
    }
    if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return ArgRead::Fault;
    }
    // Leaves `i` on the value, not after it, so the caller's own loop increment moves on to the
    // next argument. The value is taken as it stands, even if it begins with dashes.
    const std::string_view value = argv[++i];
    if (a == "--arch") {
        options.architecture = value;
    } else if (a == "--package") {
        // parseCount writes straight into the options, and only on success, so a bad number leaves
        // the earlier tick count in place.
        options.packageDir = value;
    } else if (!parseCount(value, kMaxLoadTicks, options.loadTicks)) {
        error = "--load-ticks takes a whole number from 0 to " + std::to_string(kMaxLoadTicks);
        return ArgRead::Fault;
    }
    return ArgRead::Read;
}

}  // namespace reel
