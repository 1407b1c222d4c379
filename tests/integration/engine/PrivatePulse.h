#pragma once

#include "Processes.h"

#include <string>

namespace enginetest {

// A sound server of the test's own: pulseaudio with the null sink `testsink` (44.1 kHz,
// s16le, stereo) on a socket in a temporary folder, started and stopped by PID.
//
// An idle null sink renders in 2 s blocks, which stalls a new stream's first writes for up
// to 2 s; a low-latency reader on its monitor plus a suspend/resume cycle brings it to
// short blocks at once.
class PrivatePulse {
public:
    PrivatePulse();
    ~PrivatePulse();
    PrivatePulse(const PrivatePulse&) = delete;
    PrivatePulse& operator=(const PrivatePulse&) = delete;

    bool start();   // true once the server answers
    void kill();    // SIGKILL, as a crash would end it
    void freeze();  // SIGSTOP: the server holds its connections and answers nothing
    void thaw();    // SIGCONT
    bool running() const { return server_.pid > 0; }

    std::string address() const { return "unix:" + dir_ + "/native"; }  // for PULSE_SERVER
    // Runs pactl against this server; returns its output.
    std::string pactl(const std::vector<std::string>& args) const;

private:
    std::string dir_;
    Child server_;
    Child reader_;
};

}  // namespace enginetest
