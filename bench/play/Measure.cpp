#include "Measure.h"

#include "ProcessSample.h"

#include <cstdlib>
#include <thread>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

pid_t pidFromEnvironment(const char* name)
{
    // An unset or non-numeric variable gives 0, for which sampleProcess returns an empty sample,
    // so that server's CPU reads 0.
    const char* value = std::getenv(name);
    return value ? pid_t(std::strtol(value, nullptr, 10)) : 0;
}

// The CPU time of the threads between the samples, % of one core: the sum of each
// thread's time on a CPU (in ns, so a quiet process does not vanish under the clock tick
// of utime and stime); a thread born in between counts from zero, one that ended in
// between is not seen.
double percentOfCore(const ProcessSample& a, const ProcessSample& b, double seconds)
{
    long long ns = 0;
    for (const auto& [tid, task] : b.tasks) {
        const auto before = a.tasks.find(tid);
        ns += task.runNs - (before == a.tasks.end() ? 0 : before->second.runNs);
    }
    return 100.0 * double(ns) / 1e9 / seconds;
}

std::string labelOf(pid_t tid, pid_t pid, const std::string& comm, const ThreadNaming& naming)
{
    // The main thread's id equals the process id. This test comes first because another thread may
    // carry the same name as the main one.
    if (tid == pid)
        return std::string(naming.mainThread);
    for (const ThreadName& n : naming.others) {
        if (comm == n.comm)
            return std::string(n.label);
    }
    return comm;
}

// Per-thread switches between the samples; a thread born in between counts from zero,
// one that ended in between is not seen. Threads of the same label add up.
void threadRates(const ProcessSample& a, const ProcessSample& b, pid_t pid, const ThreadNaming& naming, double seconds,
                 Figures& out)
{
    double total = 0;
    for (const auto& [tid, task] : b.tasks) {
        const auto before = a.tasks.find(tid);
        const long long from = before == a.tasks.end() ? 0 : before->second.switches;
        const double rate = double(task.switches - from) / seconds;
        out.threadWakeups[labelOf(tid, pid, task.comm, naming)] += rate;
        total += rate;
    }
    out.wakeupsPerS = total;
}

}  // namespace

Servers sessionServers()
{
    return {pidFromEnvironment("TS_XVFB_PID"), pidFromEnvironment("TS_PULSE_PID")};
}

bool measure(pid_t pid, const ThreadNaming& naming, Servers servers, std::chrono::milliseconds stretch, Figures& out)
{
    const ProcessSample x0 = sampleProcess(servers.x), sound0 = sampleProcess(servers.sound);
    const ProcessSample p0 = sampleProcess(pid);
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(stretch);
    const ProcessSample p1 = sampleProcess(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const ProcessSample x1 = sampleProcess(servers.x), sound1 = sampleProcess(servers.sound);
    if (!p0.alive || !p1.alive)
        return false;
    out = {};
    out.cpuPercent = percentOfCore(p0, p1, seconds);
    out.xCpuPercent = percentOfCore(x0, x1, seconds);
    out.soundCpuPercent = percentOfCore(sound0, sound1, seconds);
    out.rssMiB = p1.rssMiB;
    out.pssMiB = p1.pssMiB;
    out.privateMiB = p1.privateMiB;
    out.anonMiB = p1.anonMiB;
    threadRates(p0, p1, pid, naming, seconds, out);
    return true;
}

}  // namespace bench
