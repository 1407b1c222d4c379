#include "ProcessSample.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bench {

namespace {

std::string firstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The value of "Name:  N ..." lines of a /proc status file, by name.
long long statusNumber(const std::string& status, const std::string& name)
{
    const auto at = status.find('\n' + name + ':');
    return at == std::string::npos ? 0 : std::strtoll(status.c_str() + at + name.size() + 2, nullptr, 10);
}

std::string wholeFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << '\n' << in.rdbuf();  // a leading newline lets the first line match too
    return text.str();
}

}  // namespace

ProcessSample sampleProcess(pid_t pid)
{
    ProcessSample s;
    if (pid <= 0)
        return s;
    const std::string dir = "/proc/" + std::to_string(pid);
    const std::string stat = firstLine(dir + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || stat.compare(close, 3, ") Z") == 0)
        return s;  // gone, or ended and not yet reaped
    s.alive = true;
    s.comm = firstLine(dir + "/comm");
    s.rssMiB = double(statusNumber(wholeFile(dir + "/status"), "VmRSS")) / 1024.0;
    const std::string rollup = wholeFile(dir + "/smaps_rollup");
    s.pssMiB = double(statusNumber(rollup, "Pss")) / 1024.0;
    s.privateMiB = double(statusNumber(rollup, "Private_Clean") + statusNumber(rollup, "Private_Dirty")) / 1024.0;
    s.anonMiB = double(statusNumber(rollup, "Anonymous")) / 1024.0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(dir + "/task", ec)) {
        const std::string path = task.path().string();
        const std::string status = wholeFile(path + "/status");
        // A thread that goes to sleep switches voluntarily; one preempted by another (the
        // machine's load) does not sleep, and does not count.
        const long long switches = statusNumber(status, "voluntary_ctxt_switches");
        const long long runNs = std::strtoll(firstLine(path + "/schedstat").c_str(), nullptr, 10);
        s.tasks[pid_t(std::strtol(task.path().filename().c_str(), nullptr, 10))] = {firstLine(path + "/comm"), switches,
                                                                                    runNs};
    }
    return s;
}

}  // namespace bench
