#pragma once

#include <chrono>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

// The figures of one process over one stretch of wall time, with the session's X server
// and sound server over the same stretch.
namespace bench {

struct Figures {
    double cpuPercent = 0;                        // the process's CPU time over wall time, % of one core
    double wakeupsPerS = 0;                       // voluntary context switches of all its threads, per second
    double xCpuPercent = 0;                       // the X server's CPU over the same stretch
    double soundCpuPercent = 0;                   // the sound server's
    double rssMiB = 0;                            // resident memory at the end
    double pssMiB = 0;                            // of it, the proportional share of shared pages
    double privateMiB = 0;                        // of it, pages of its own
    double anonMiB = 0;                           // of it, anonymous memory
    std::map<std::string, double> threadWakeups;  // per second, by thread label
};

// A thread's label in the figures: the main thread has the subject's name for it, a thread
// whose name is in the table gets the table's label, any other keeps its own name.
struct ThreadName {
    std::string_view comm;
    std::string_view label;
};
struct ThreadNaming {
    std::string_view mainThread;
    std::span<const ThreadName> others;
};

struct Servers {
    pid_t x = 0;
    pid_t sound = 0;
};

// The session's servers from TS_XVFB_PID and TS_PULSE_PID (0 for one not named).
Servers sessionServers();

// Sleeps through `stretch` between a sample at its start and one at its end. Nothing but
// the two samples happens here, so the measuring side adds no work to the servers.
// False when the process is gone by the end.
bool measure(pid_t pid, const ThreadNaming& naming, Servers servers, std::chrono::milliseconds stretch, Figures& out);

}  // namespace bench
