#pragma once

// The command lines of the project's programs, read alike: `--help` and `--version` answered the
// same way by every program (the usage, what it does, then each option on a line of its own, as
// the manual pages give them; exit 0), and the options of the headless harness (`--arch TEXT`,
// `--package DIR`, `--load-ticks N`), which the runner, the monkey and the checker share.

#include <string>
#include <string_view>
#include <vector>

namespace reel {

struct HeadlessOptions;

struct ProgramOption {
    std::string_view flag;     // "--package DIR"
    std::string_view meaning;  // one line
};

struct ProgramUsage {
    std::string_view name;                // as the program is started: "kidney-run"
    std::vector<std::string_view> forms;  // each way to call it, after the name
    std::string_view purpose;             // what it does, one line
    std::vector<ProgramOption> options;   // --help and --version are added
};

// What every program answers, listed last by helpText.
extern const ProgramOption kHelpOption;
extern const ProgramOption kVersionOption;
// The options of the headless harness, for a program's ProgramUsage.
extern const ProgramOption kArchOption;
extern const ProgramOption kPackageOption;
extern const ProgramOption kLoadTicksOption;

// "usage: NAME FORM" (further forms under it), for a usage error.
std::string usageLines(const ProgramUsage& usage);
// The usage, the purpose and every option, for --help.
std::string helpText(const ProgramUsage& usage);
// "NAME VERSION": the project's version.
std::string versionText(std::string_view name);

// When the arguments (argv[1...]) hold `--help` (or `-h`) or `--version`, prints its text on
// standard output and returns true: the program then exits 0.
bool answerHelpOrVersion(int argc, char** argv, const ProgramUsage& usage);

// The harness option at argv[i] read into `options`, `i` moved past its value.
enum class ArgRead { NotOurs, Read, Fault };
// Fault, with `error` set ("--load-ticks takes a whole number from 0 to 1000000"), for an option
// without its value or with a wrong one; NotOurs for any other argument.
ArgRead readHarnessArg(int argc, char** argv, int& i, HeadlessOptions& options, std::string& error);

}  // namespace reel
