#pragma once

// Processor time by thread, read from outside the thread: Linux gives every thread of a process
// a CPU clock that any thread of the same process may read (clock_gettime on the clock id made
// from the thread's id, as pthread_getcpuclockid does for threads one started). Threads started
// by a library (a GL driver's) are found in /proc/self/task. Nanosecond figures, not the 10 ms
// ticks of /proc's stat files.

#include <sys/types.h>

#include <set>

namespace bench {

// The ids of the process's threads now.
std::set<pid_t> threadIds();
// The processor time of thread `tid` of this process, in milliseconds; 0 once it has ended.
double threadCpuMs(pid_t tid);
// The processor time of every thread now running that is not in `known`, added up.
double cpuOfOthersMs(const std::set<pid_t>& known);
// This thread's processor time in milliseconds.
double ownCpuMs();

}  // namespace bench
