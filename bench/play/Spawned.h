#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A peer program run by PID in a process group of its own, its output discarded. stop()
// and the destructor end it (SIGTERM, SIGKILL after a bounded wait) and whatever is left
// of its group, so a peer never outlives the benchmark.
namespace bench {

class Spawned {
public:
    // `environment`: NAME=value entries that replace or add to the benchmark's own.
    explicit Spawned(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
    ~Spawned() { stop(); }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;

    pid_t pid() const { return pid_; }  // -1 when it could not start
    bool running();
    // Waits at most `ms` for the program to end by itself; true when it did.
    bool waitForExit(int ms);
    void stop();

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

}  // namespace bench
