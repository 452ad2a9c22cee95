// Every topic opened, walked to its last scene and closed, again and again. After each close
// reel holds no display object off the display list and no movie beyond what the menu held,
// nothing sounds but the greeting, and the peak memory of the process stops growing. The ctest
// walks 30 rounds of the seven topics; ROBUST_VISITS=1000 walks the full count.

#include <gtest/gtest.h>

#include <malloc.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <latch>
#include <optional>
#include <string>
#include <vector>

#include "runtime/load/worker_pool.h"
#include "tests/robust/robust_support.h"

namespace kidney::robust {
namespace {

// Starts the process's peak resident memory (VmHWM) afresh from what it holds now; false where
// the system cannot.
bool restartPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// The process's peak resident memory in KiB (VmHWM), 0 when unknown.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// Freed memory waits in the sanitizer's quarantine, so the peak grows for a while regardless.
constexpr bool kPeakMeaningful = false;
#else
constexpr bool kPeakMeaningful = true;
#endif

// Waits until every worker pool has finished the jobs it was given so far. A job still running
// holds what it works on: the background thread that decodes sound heads lags behind a walk
// this fast and is often still decoding a sound of a scene already closed (its bytes, its head
// and the decoder, 130-150 KiB here). A heap measured mid-decode at one end of the comparison
// and between two at the other grew by 5 % with nothing kept. One parked job per thread, each
// waiting until all are running: a thread takes its next job only when its last is done, and
// the queue is first in, first out, so every earlier job is then finished.
void waitForWorkers() {
    using reel::WorkerPool;
    for (WorkerPool* pool : {&WorkerPool::loads(), &WorkerPool::decodes(), &WorkerPool::pictures(),
                             &WorkerPool::soundHeads()}) {
        const size_t threads = pool->threadCount();
        std::latch allParked(static_cast<std::ptrdiff_t>(threads));
        std::vector<std::future<void>> parked;
        for (size_t i = 0; i < threads; ++i) {
            parked.push_back(pool->submit([&allParked] { allParked.arrive_and_wait(); }));
        }
        for (std::future<void>& job : parked) {
            job.wait();
        }
    }
}

size_t countOnList(const reel::DisplayObject& o) {
    size_t n = 1;
    if (const reel::Container* box = o.asContainer()) {
        for (const auto& child : box->children()) {
            n += countOnList(*child);
        }
    }
    return n;
}

// What reel holds beyond the display list: display objects that live off it, and movies.
struct Held {
    size_t offList;
    size_t movies;
    bool operator==(const Held&) const = default;
};

Held held(Child& child) {
    return {reel::DisplayObject::liveCount() - countOnList(child.player().stage()),
            reel::LoadedMovie::liveCount()};
}

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << h.offList << " display objects off the display list, " << h.movies << " movies";
}

::testing::AssertionResult walkTopic(Child& child, int topic) {
    const std::vector<const SceneInfo*> scenes = topicScenes(topic);
    if (auto opened = child.openTopic(topic); !opened) {
        return opened;
    }
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (i > 0) {
            if (auto stepped = child.stepForward(); !stepped) {
                return stepped << " on " << scenes[i - 1]->name;
            }
        }
        const std::vector<std::string> expected{std::string(scenes[i]->name)};
        if (child.sceneNamesOnView() != expected) {
            return ::testing::AssertionFailure() << scenes[i]->name << " is not alone on view";
        }
    }
    if (auto closed = child.close(); !closed) {
        return closed;
    }
    child.app().takeNotes();
    if (child.app().shellFrame() != Shell::kMenuFrame || !child.scenesOnView().empty()) {
        return ::testing::AssertionFailure() << "the close did not lead back to an empty menu";
    }
    return ::testing::AssertionSuccess();
}

// After a close the greeting sounds, alone, and the mixer keeps no other voice.
void expectOnlyTheGreeting(Child& child) {
    std::vector<std::string> sounding;
    for (const reel::SoundingVoice& v : child.player().sounding()) {
        sounding.push_back(v.name);
    }
    EXPECT_EQ(sounding, std::vector<std::string>{kGreetingSound});
    EXPECT_EQ(child.player().mixer().voiceCount(), sounding.size());
}

// The scenes of a closed topic are let go: the menu holds what it held before the visit.
TEST(RepeatedVisits, ClosingATopicLetsItsScenesGo) {
    ROBUST_NEED_PACKAGE();
    Child child(packageDir());
    ASSERT_TRUE(child.toMenu());
    child.app().tick();
    const Held menu = held(child);
    ASSERT_TRUE(walkTopic(child, 1));
    EXPECT_EQ(held(child), menu);
    expectOnlyTheGreeting(child);
}

// Visit after visit nothing piles up: each close leaves what the first close of the same topic
// left, the heap in use after all the visits is within 5% of that after ten, and so is the peak
// memory of the last rounds against that of the rounds up to the tenth. Both are measured once the
// worker threads are done with what they were given. A peak is the highest of many moments, each
// a little different with the timing of the threads: it is taken over the same number of rounds
// at both ends (the peak started afresh before each), else the later one, the highest of more
// moments, would come out higher for that alone.
TEST(RepeatedVisits, EveryTopicLeavesNothingBehind) {
    ROBUST_NEED_PACKAGE();
    const long rounds = envNumber("ROBUST_VISITS", 30);
    constexpr long kEarlyRound = 10;
    constexpr long kPeakRounds = kEarlyRound / 2;  // the rounds each peak is the highest of

    Child child(packageDir());
    ASSERT_TRUE(child.toMenu());
    std::array<std::optional<Held>, kTopicCount> firstClose;
    long peakEarly = 0;
    size_t heapEarly = 0;
    bool peaksAlike = true;  // both peaks over as many rounds
    for (long round = 1; round <= rounds; ++round) {
        if (round == kEarlyRound - kPeakRounds + 1 ||
            (round == rounds - kPeakRounds + 1 && round > kEarlyRound)) {
            waitForWorkers();
            peaksAlike = restartPeak() && peaksAlike;
        }
        for (int topic = 1; topic <= kTopicCount; ++topic) {
            SCOPED_TRACE("round " + std::to_string(round) + ", topic " + std::to_string(topic));
            ASSERT_TRUE(walkTopic(child, topic));
            std::optional<Held>& first = firstClose[static_cast<size_t>(topic - 1)];
            if (!first) {
                first = held(child);
            }
            EXPECT_EQ(held(child), *first);
            expectOnlyTheGreeting(child);
            if (HasFailure()) {
                return;  // one visit's report says it all
            }
        }
        if (round == kEarlyRound) {
            waitForWorkers();
            peakEarly = peakResidentKiB();
            heapEarly = mallinfo2().uordblks;
        }
    }
    waitForWorkers();
    const long peakLate = peakResidentKiB();
    const size_t heapLate = mallinfo2().uordblks;
    std::printf(
        "visits per topic: %ld; peak memory of the %ld rounds to %ld: %ld KiB, to %ld: %ld KiB%s; "
        "heap in use after %ld: %zu KiB, after %ld: %zu KiB\n",
        rounds, kPeakRounds, kEarlyRound, peakEarly, rounds, peakLate,
        peaksAlike ? "" : " (peaks since the start: not restarted here)", kEarlyRound,
        heapEarly / 1024, rounds, heapLate / 1024);
    if (kPeakMeaningful && rounds > kEarlyRound && peakEarly > 0) {
        EXPECT_LE(peakLate, peakEarly + peakEarly / 20)
            << "peak memory grew by more than 5% from visit " << kEarlyRound << " to " << rounds;
        EXPECT_LE(heapLate, heapEarly + heapEarly / 20)
            << "the heap in use grew by more than 5% from visit " << kEarlyRound << " to "
            << rounds;
    }
}

}  // namespace
}  // namespace kidney::robust
