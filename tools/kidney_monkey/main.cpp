// kidney-monkey --seed SEED --events N [--arch TEXT] [--package DIR] [--load-ticks N]
//               [--shrink-seconds S] [--no-fork]
// kidney-monkey --replay FILE [--arch TEXT] [--package DIR] [--load-ticks N]
//
// Plays the app headless as a child would: a seeded stream of taps, bursts of taps, runs of
// ticks, keys, deactivations and activations, checking after every event that the app is in a
// state it may be in. The run happens in a child process that writes each event where this
// process reads it, so that a crash or a sanitizer report is caught as well as a broken
// invariant. On a failure it prints the seed and event count that replay it, then the shortest
// list of events it can find that fails the same way (as runner commands, for --replay or for
// kidney-run --script), and exits 1.

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/program_args.h"
#include "platform/program_folder.h"
#include "tools/kidney_monkey/monkey_session.h"

namespace {

using namespace kidney::monkey;

struct Options {
    uint64_t seed = 1;
    uint64_t events = 1000;
    reel::HeadlessOptions app = [] {
        reel::HeadlessOptions o;
        o.loadThreads = true;  // loads beside the ticks, delivered when due all the same
        return o;
    }();
    double shrinkSeconds = 120;
    std::string replayFile;
    bool fork = true;
};

// Tells a broken invariant from the other ways a child can end: 2 when the app did not start in
// the main run, 3 when it did not start in a replay. Only with this code does endOf read the id
// from shared memory.
constexpr int kViolationExit = 10;

// Takes decimal digits only and leaves `out` as it was on failure. The digit check comes first
// because strtoull would also take leading spaces and signs, and would turn "-1" into a huge
// number.
bool parseNumber(const std::string& text, uint64_t max, uint64_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtoull reports overflow only through errno and does not clear it on success, so an old
    // error must be wiped first.
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > max) {
        return false;
    }
    out = v;
    return true;
}

const reel::ProgramUsage kUsage{
    "kidney-monkey",
    {"[--seed SEED] [--events N] [--arch TEXT] [--package DIR] [--load-ticks N] "
     "[--shrink-seconds S] [--no-fork]",
     "--replay FILE [--arch TEXT] [--package DIR] [--load-ticks N]"},
    "The app headless under a seeded stream of random events, checked after each.",
    {{"--seed SEED", "the seed of the stream of events (default 1)"},
     {"--events N", "the number of events (default 1000)"},
     {"--replay FILE", "play the runner commands of FILE (a shortened failure) instead"},
     reel::kArchOption,
     reel::kPackageOption,
     reel::kLoadTicksOption,
     {"--shrink-seconds S", "how long a failure is shortened for (default 120)"},
     {"--no-fork", "run in this process, not in a child that a crash cannot take down"}}};

bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const reel::ArgRead harness = reel::readHarnessArg(argc, argv, i, o.app, error);
        if (harness == reel::ArgRead::Fault) {
            return false;
        }
        if (harness == reel::ArgRead::Read) {
            continue;
        }
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        uint64_t n = 0;
        if (a == "--no-fork") {
            o.fork = false;
            continue;
        }
        if (!value(v)) {
            return false;
        }
        if (a == "--seed") {
            if (!parseNumber(v, UINT64_MAX, o.seed)) {
                error = "--seed takes a whole number";
                return false;
            }
        } else if (a == "--events") {
            if (!parseNumber(v, 1000000000, o.events)) {
                error = "--events takes a whole number up to 1000000000";
                return false;
            }
        } else if (a == "--shrink-seconds") {
            if (!parseNumber(v, 86400, n)) {
                error = "--shrink-seconds takes a whole number of seconds";
                return false;
            }
            o.shrinkSeconds = static_cast<double>(n);
        } else if (a == "--replay") {
            o.replayFile = v;
        } else {
            error = "unknown argument '" + a + "'";
            return false;
        }
    }
    return true;
}

std::string replayCommand(const Options& o, uint64_t events) {
    std::string s =
        "kidney-monkey --seed " + std::to_string(o.seed) + " --events " + std::to_string(events);
    if (o.app.architecture != reel::HeadlessOptions{}.architecture) {
        s += " --arch '" + o.app.architecture + "'";
    }
    if (o.app.loadTicks != 1) {
        s += " --load-ticks " + std::to_string(o.app.loadTicks);
    }
    return s;
}

void printSummary(const Options& o, const Session& session, const RunOutcome& out) {
    const SessionCounts& c = session.counts();
    const InvariantChecker& k = session.checker();
    std::string topics;
    for (int t : k.topicsReached()) {
        topics += " " + std::to_string(t);
    }
    std::printf("events: %llu in %.2f s (%.0f events/s)\n",
                static_cast<unsigned long long>(out.events), out.seconds,
                out.seconds > 0 ? static_cast<double>(out.events) / out.seconds : 0.0);
    std::printf(
        "ticks %llu, taps %llu (%llu on objects with tap handlers), keys %llu, "
        "deactivations and activations %llu, restarts %llu\n",
        static_cast<unsigned long long>(c.ticks), static_cast<unsigned long long>(c.taps),
        static_cast<unsigned long long>(c.tapsOnHandlers), static_cast<unsigned long long>(c.keys),
        static_cast<unsigned long long>(c.lifecycle), static_cast<unsigned long long>(c.restarts));
    // Each topic was added with a space before it, so the text is printed from its second
    // character: " 1 4" shows as "1 4".
    std::printf("topics reached: %zu/%d (%s), scenes reached: %zu/%zu\n", k.topicsReached().size(),
                kidney::kTopicCount, topics.empty() ? "none" : topics.c_str() + 1,
                k.scenesReached().size(), kidney::sceneCatalogue().size());
    std::printf(
        "checks with a live hotspot engine: %llu, with a group A or B clip playing: %llu, "
        "with none playing and the scene not frozen: %llu\n",
        static_cast<unsigned long long>(k.hotspotChecks()),
        static_cast<unsigned long long>(k.abPlayingChecks()),
        static_cast<unsigned long long>(k.freeChecks()));
    (void)o;
}

// What a child run leaves where its parent can read it, even when it dies.
struct SharedHeader {
    // How many entries of the event array are complete. It is atomic because one process writes it
    // and another reads it.
    std::atomic<uint64_t> recorded{0};
    char id[64] = {};
    char detail[2048] = {};
};

// Memory shared between this process and the children it forks. It must be mapped before the fork,
// so that both see the same pages; what a child wrote then outlives the child. The events lie
// directly behind the header in one mapping.
class SharedRun {
  public:
    explicit SharedRun(uint64_t capacity) : m_capacity(capacity) {
        m_bytes = sizeof(SharedHeader) + capacity * sizeof(Event);
        // With MAP_NORESERVE a large capacity claims address space but no swap up front; pages
        // take memory once they are written.
        void* p = mmap(nullptr, m_bytes, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) {
            throw std::system_error(errno, std::generic_category(), "mmap");
        }
        m_header = new (p) SharedHeader;
        m_events = reinterpret_cast<Event*>(static_cast<char*>(p) + sizeof(SharedHeader));
    }
    // The header sits at the start of the mapping, so its address is the one to unmap.
    ~SharedRun() { munmap(m_header, m_bytes); }
    SharedRun(const SharedRun&) = delete;
    SharedRun& operator=(const SharedRun&) = delete;

    // Has to run before each replay, or the parent could read the id and detail of an earlier run.
    // The old events stay in place but no longer count.
    void reset() {
        m_header->recorded.store(0);
        m_header->id[0] = '\0';
        m_header->detail[0] = '\0';
    }
    // Writes the event first and raises the count after it, so a child that dies in between leaves
    // no half-written event among the counted ones. Events beyond the capacity are dropped. There
    // is a single writer, so the relaxed load is enough.
    void record(const Event& e) {
        const uint64_t n = m_header->recorded.load(std::memory_order_relaxed);
        if (n < m_capacity) {
            m_events[n] = e;
            m_header->recorded.store(n + 1, std::memory_order_release);
        }
    }
    // Copies into fixed arrays, because a std::string's heap memory would belong to the child
    // alone. Longer text is cut to 63 and 2047 characters.
    void setViolation(const Violation& v) {
        std::snprintf(m_header->id, sizeof m_header->id, "%s", v.id.c_str());
        std::snprintf(m_header->detail, sizeof m_header->detail, "%s", v.detail.c_str());
    }
    // The acquire pairs with the release in record: the events below the count that is read are
    // complete.
    std::vector<Event> events() const {
        const uint64_t n = m_header->recorded.load(std::memory_order_acquire);
        return {m_events, m_events + n};
    }
    std::string id() const { return m_header->id; }
    std::string detail() const { return m_header->detail; }

  private:
    uint64_t m_capacity;
    size_t m_bytes;
    SharedHeader* m_header;
    Event* m_events;
};

// How a child process ended: "" when it passed, the invariant's id, or how it died.
std::string endOf(int status, const SharedRun& shared) {
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        if (code == 0) {
            return "";
        }
        if (code == kViolationExit) {
            return shared.id();
        }
        // Here an exit code set by a sanitizer becomes a failure kind of its own, such as "exit
        // 1".
        return "exit " + std::to_string(code);
    }
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return "signal " + std::to_string(sig) + " (" + strsignal(sig) + ")";
    }
    return "stopped";
}

// Needed before a fork, or text still in the buffers would be copied into the child and printed
// twice, and before _exit, which does not flush them.
void flushAll() {
    std::cout.flush();
    std::fflush(stdout);
    std::fflush(stderr);
}

// Redirects the descriptors themselves, so output that bypasses the C and C++ streams, such as a
// sanitizer's report, is dropped too.
void silence() {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

// Replays `events` from a fresh start; how it ended, as endOf says.
std::string replay(const Options& o, const std::vector<Event>& events, SharedRun& shared) {
    // Without a fork the events run in this process, so a crash in them ends the whole tool, and
    // only a violation or a failed start can be told.
    if (!o.fork) {
        Session session(o.app);
        RunOutcome out = runList(session, events);
        return out.violation ? out.violation->id : out.startFault.empty() ? "" : "start";
    }
    shared.reset();
    flushAll();
    const pid_t pid = fork();
    if (pid == 0) {
        silence();
        int code = 0;
        {
            Session session(o.app);
            RunOutcome out = runList(session, events);
            if (out.violation) {
                shared.setViolation(*out.violation);
                // Leaves at once, without destructors or exit checks, so that nothing can replace
                // the violation's exit code.
                _exit(kViolationExit);
            }
            code = out.startFault.empty() ? 0 : 3;
        }
        std::exit(code);  // through the sanitizers' checks at exit
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return "fork";
    }
    return endOf(status, shared);
}

// Prints the failure and how to replay it, confirms that the recorded events fail again, then
// looks for a shorter list. `events` ends with the last event recorded, so its size is the event
// number shown. Returns 1, the exit code for a failure.
int reportFailure(const Options& o, const std::string& kind, const std::string& detail,
                  std::vector<Event> events, SharedRun& shared) {
    std::printf("FAIL at event %zu of seed %llu: %s%s%s\n", events.size(),
                static_cast<unsigned long long>(o.seed), kind.c_str(), detail.empty() ? "" : ": ",
                detail.c_str());
    std::printf("replay: %s\n", replayCommand(o, events.size()).c_str());
    std::printf("last events:\n");
    // Starts at the eighth event from the end. The size is unsigned, so the test keeps a short
    // list from wrapping round: 20 events print numbers 13 to 20, 5 events print 1 to 5.
    for (size_t i = events.size() > 8 ? events.size() - 8 : 0; i < events.size(); ++i) {
        std::printf("  %zu: %s\n", i + 1, formatEvent(events[i]).c_str());
    }
    std::fflush(stdout);
    // Shrinking makes sense only if a replay gives the same kind again. Just the kind is compared,
    // so a different detail text still counts as the same failure.
    if (replay(o, events, shared) != kind) {
        std::printf(
            "the recorded events do not fail the same way from a fresh start; "
            "no shorter list looked for\n");
        return 1;
    }
    std::printf("shrinking %zu events (at most %.0f s)...\n", events.size(), o.shrinkSeconds);
    std::fflush(stdout);
    const auto t0 = std::chrono::steady_clock::now();
    const auto deadline = t0 + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(o.shrinkSeconds));
    size_t replays = 0;
    std::vector<Event> shortest = shrinkEvents(
        std::move(events),
        [&](const std::vector<Event>& candidate) {
            // Each forked replay overwrites the shared memory, so `events`, `kind` and `detail`
            // have to be copies taken from it earlier.
            ++replays;
            return replay(o, candidate, shared) == kind;
        },
        deadline);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "shortest event list found (%zu events, %zu replays, %.1f s), failing with %s; as "
        "commands for kidney-monkey --replay FILE or kidney-run --script FILE:\n",
        shortest.size(), replays, took, kind.c_str());
    for (const Event& e : shortest) {
        std::printf("%s\n", formatEvent(e).c_str());
    }
    return 1;
}

// Runs the file's events in this process, without a child, whatever the fork option says. Returns
// 0 when they pass, 1 on a violation, and 2 when the file cannot be used or the app does not
// start.
int runReplayFile(const Options& o) {
    std::ifstream in(o.replayFile);
    if (!in) {
        std::cerr << "kidney-monkey: cannot read " << o.replayFile << '\n';
        return 2;
    }
    std::vector<Event> events;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::optional<Event> e;
        if (!parseEvent(line, e)) {
            std::cerr << o.replayFile << ":" << number << ": not a monkey event: " << line << '\n';
            return 2;
        }
        // A line can parse and still hold no event; it is passed over but counted, so that the
        // numbers in messages match the file.
        if (e) {
            events.push_back(*e);
        }
    }
    Session session(o.app);
    RunOutcome out = runList(session, events);
    if (!out.startFault.empty()) {
        std::cerr << out.startFault << '\n';
        return 2;
    }
    if (out.violation) {
        // `out.events` includes the failing event, so that event is one index lower: 7 means
        // events[6].
        std::printf("FAIL at event %llu of %zu (%s): %s: %s\n",
                    static_cast<unsigned long long>(out.events), events.size(),
                    formatEvent(events[out.events - 1]).c_str(), out.violation->id.c_str(),
                    out.violation->detail.c_str());
        return 1;
    }
    printSummary(o, session, out);
    return 0;
}

// The body of the main run's child. Its result becomes the exit code that the parent reads, while
// the events and the violation go through `shared`.
int runChild(const Options& o, SharedRun* shared) {
    Session session(o.app);
    RunOutcome out = runStream(session, o.seed, o.events, [shared](const Event& e) {
        if (shared) {
            shared->record(e);
        }
    });
    if (!out.startFault.empty()) {
        std::fprintf(stderr, "kidney-monkey: the app did not start: %s\n", out.startFault.c_str());
        return 2;
    }
    if (out.violation) {
        if (shared) {
            shared->setViolation(*out.violation);
        }
        // The caller leaves by _exit on this code, which would lose text still in the buffers.
        flushAll();
        return kViolationExit;
    }
    printSummary(o, session, out);
    flushAll();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (reel::answerHelpOrVersion(argc, argv, kUsage)) {
        return 0;
    }
    Options o;
    o.app.packageDir = reel::programFolder(argc > 0 ? argv[0] : "kidney-monkey") / "package";
    std::string error;
    if (!parseArgs(argc, argv, o, error)) {
        std::cerr << "kidney-monkey: " << error << '\n' << reel::usageLines(kUsage);
        return 2;
    }
    if (!o.replayFile.empty()) {
        return runReplayFile(o);
    }
    std::printf("kidney-monkey: seed %llu, %llu events, architecture \"%s\", load ticks %d\n",
                static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.events),
                o.app.architecture.c_str(), o.app.loadTicks);
    flushAll();

    SharedRun shared(o.events);
    if (!o.fork) {
        Session session(o.app);
        std::vector<Event> events;
        RunOutcome out = runStream(session, o.seed, o.events,
                                   [&events](const Event& e) { events.push_back(e); });
        if (!out.startFault.empty()) {
            std::fprintf(stderr, "kidney-monkey: the app did not start: %s\n",
                         out.startFault.c_str());
            return 2;
        }
        if (out.violation) {
            return reportFailure(o, out.violation->id, out.violation->detail, std::move(events),
                                 shared);
        }
        printSummary(o, session, out);
        return 0;
    }

    const pid_t pid = fork();
    if (pid == 0) {
        const int code = runChild(o, &shared);
        if (code == kViolationExit) {
            _exit(code);
        }
        std::exit(code);  // through the sanitizers' checks at exit
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        std::perror("kidney-monkey: fork");
        return 2;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        return 2;
    }
    const std::string kind = endOf(status, shared);
    if (kind.empty()) {
        return 0;
    }
    std::string detail = shared.detail();
    if (kind != shared.id()) {
        detail = "the run died (a crash, or a sanitizer's report above)";
    }
    return reportFailure(o, kind, detail, shared.events(), shared);
}
