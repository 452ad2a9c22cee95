#include "bench/thread_cpu.h"

#include <dirent.h>
#include <time.h>

#include <cstdlib>

namespace bench {

namespace {

// Linux's encoding of a thread's CPU clock: the thread id inverted, shifted past three bits that
// say "per thread" (4) and "scheduler time" (2).
clockid_t threadClock(pid_t tid) {
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6);
}

double ms(const timespec& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

std::set<pid_t> threadIds() {
    std::set<pid_t> ids;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(dir)) {
            if (const int id = std::atoi(entry->d_name); id > 0) {
                ids.insert(static_cast<pid_t>(id));
            }
        }
        closedir(dir);
    }
    return ids;
}

double threadCpuMs(pid_t tid) {
    timespec t{};
    return clock_gettime(threadClock(tid), &t) == 0 ? ms(t) : 0;
}

double cpuOfOthersMs(const std::set<pid_t>& known) {
    double total = 0;
    for (const pid_t tid : threadIds()) {
        if (!known.count(tid)) {
            total += threadCpuMs(tid);
        }
    }
    return total;
}

double ownCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return ms(t);
}

}  // namespace bench
