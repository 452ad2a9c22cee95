// kidney-run refuses what it cannot run: a malformed or extra argument of a command, a count
// out of range, a script that is a folder or that never ends. Each is one line on standard
// error and exit 2, in bounded time and memory.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/robust/robust_support.h"

namespace kidney::robust {
namespace {

// The outcome of one kidney-run process. The defaults double as the answer when it cannot be
// spawned or has to be killed: in both cases the code stays -1 and err stays empty.
struct Run {
    bool exited = false;  // false: it had to be killed
    int code = -1;
    std::string err;
};

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// kidney-run with `flags`, its standard input from `input`, killed after 30 seconds.
Run runKidneyRun(std::vector<std::string> flags, const std::string& input = "/dev/null") {
    TempDir io("runner_inputs");
    // Both outputs go to files rather than pipes: the loop below only polls for the end and drains
    // nothing, so a child writing a lot would block on a full pipe.
    const std::string out = (io.path() / "out").string();
    const std::string err = (io.path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The fixed arguments go in front of the caller's, so a caller that passes its own --package
    // puts a second one after this one. The insert must come before argv is built, since it moves
    // the strings.
    flags.insert(flags.begin(), {KIDNEY_RUN, "--package", packageDir().string()});
    std::vector<char*> argv;
    // By reference, because argv must point into the strings held by flags; copies would be gone
    // after each pass.
    for (std::string& f : flags) {
        argv.push_back(f.data());
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    Run run;
    pid_t pid = 0;
    if (posix_spawn(&pid, KIDNEY_RUN, &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With WNOHANG, waitpid gives 0 as long as the child runs, which leaves room to check the
    // deadline between polls.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Waits without WNOHANG this time, so that the killed child is reaped and no zombie is
            // left.
            waitpid(pid, &status, 0);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal, such as a crash, counts as not exited. WEXITSTATUS has a meaning
    // only after a normal exit.
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    run.err = readAll(err);
    return run;
}

// The ASSERT leaves just this helper, so a caller's loop goes on to its next case. Counting
// exactly one newline also rejects a message followed by usage text.
void expectRefused(const Run& run, const std::string& says) {
    ASSERT_TRUE(run.exited) << "kidney-run did not end by itself";
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
}

struct BadLine {
    const char* line;
    const char* says;
};

TEST(RunnerInputs, MalformedOrExtraArgumentsAreRefused) {
    ROBUST_NEED_PACKAGE();
    // The first number is 2^64 + 1, which would wrap to 1 in 64 unsigned bits and pass for a valid
    // count. In the same way 1e999 is beyond a double, and "target..lukke" has an empty name
    // between its dots.
    const BadLine cases[] = {
        {"tick 18446744073709551617", "line 2: tick takes a whole number"},
        {"tick 1000001", "tick takes a whole number"},
        {"tick -1", "tick takes a whole number"},
        {"tick 3x", "tick takes a whole number"},
        {"tick 2 3", "tick takes a whole number"},
        {"tap-at 1 2 3", "line 2: tap-at takes X Y"},
        {"tap-at 1", "tap-at takes X Y"},
        {"tap-at nan 2", "tap-at takes X Y"},
        {"tap-at 1e999 2", "tap-at takes X Y"},
        {"tap-at 1,5 2", "tap-at takes X Y"},
        {"tap", "tap takes one PATH"},
        {"tap lukke extra", "tap takes one PATH"},
        {"state target..lukke", "state takes one PATH"},
        {"key", "key takes back or a key"},
        {"key back now", "key takes back or a key"},
        {"key 99999999999", "key takes a key code"},
        {"sounds all", "sounds takes no argument"},
        {"deactivate now", "deactivate takes no argument"},
        {"screenshot", "screenshot takes FILE"},
        {"wav", "wav takes FILE"},
        {"jump 3", "unknown command 'jump'"},
    };
    TempDir dir("runner_script");
    for (const BadLine& c : cases) {
        SCOPED_TRACE(c.line);
        const auto script = dir.path() / "script.txt";
        std::ofstream(script) << "tick 2\n" << c.line << "\ntick 1\n";
        expectRefused(runKidneyRun({"--script", script.string()}), c.says);
    }
}

TEST(RunnerInputs, ScriptsThatCannotBeReadAreRefused) {
    TempDir dir("runner_script");
    expectRefused(runKidneyRun({"--script", dir.path().string()}), "it is a folder");
    expectRefused(runKidneyRun({"--script", (dir.path() / "none.txt").string()}),
                  "cannot read script");
    // This input has no newline and no end, so the limit on one line has to stop it.
    expectRefused(runKidneyRun({"--script", "/dev/zero"}), "line 1 is longer than 4096 bytes");

    // A script of ever more short lines runs into the size budget.
    const auto big = dir.path() / "big.txt";
    {
        std::ofstream out(big);
        // Each line is 999 characters and a newline, well below the 4096 byte limit. 17 * 1024 of
        // them make 17,408,000 bytes, just over the 16,777,216 of 16 MiB.
        const std::string comment(999, '#');
        for (int i = 0; i < 17 * 1024; ++i) {
            out << comment << '\n';
        }
    }
    expectRefused(runKidneyRun({"--script", big.string()}), "longer than 16 MiB");
}

// A wrong --package is named by the path looked at, not by the bare address "shell.reel".
TEST(RunnerInputs, AFolderWithoutThePackageIsNamed) {
    TempDir dir("runner_package");
    const auto run = runKidneyRun({"--package", dir.path().string()});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err,
              (dir.path() / "shell.reel").string() + ": the file cannot be read: no such file\n");
}

TEST(RunnerInputs, StandardInputThatNeverEndsALineIsRefused) {
    ROBUST_NEED_PACKAGE();
    // Without --script the commands come from standard input, and the same kind of line limit has
    // to hold there.
    expectRefused(runKidneyRun({}, "/dev/zero"), "standard input: line 1 is longer than");
}

}  // namespace
}  // namespace kidney::robust
