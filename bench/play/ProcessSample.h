#pragma once

#include <map>
#include <string>
#include <sys/types.h>

// One look at a process through /proc: its CPU time so far, each thread's context
// switches and time on a CPU so far, and its resident memory. Two samples give the rates between them.
namespace bench {

struct ThreadSample {
    std::string comm;    // the thread's name, /proc/PID/task/TID/comm
    long long switches;  // voluntary context switches (sleeps) since it started
    long long runNs;     // its time on a CPU since it started, ns (/proc/PID/task/TID/schedstat)
};

struct ProcessSample {
    bool alive = false;
    std::string comm;                     // the process's name
    std::map<pid_t, ThreadSample> tasks;  // by thread id
    double rssMiB = 0;
    double pssMiB = 0;      // resident memory with shared pages split among their users
    double privateMiB = 0;  // resident pages no other process maps
    double anonMiB = 0;     // resident anonymous memory: heaps, stacks, buffers
};

// An empty sample (alive false) when the process is gone (or a zombie) or `pid` is not positive.
ProcessSample sampleProcess(pid_t pid);

}  // namespace bench
