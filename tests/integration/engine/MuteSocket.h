#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// A Unix socket that takes every connection and never says a word: a sound server that
// hangs while a client connects. Serve it through PULSE_SERVER=address().
class MuteSocket {
public:
    MuteSocket();
    ~MuteSocket();
    MuteSocket(const MuteSocket&) = delete;
    MuteSocket& operator=(const MuteSocket&) = delete;

    bool listening() const { return listener_ >= 0; }
    std::string address() const { return "unix:" + path_; }
    int accepted() const { return accepted_.load(); }  // connections taken so far

private:
    void acceptLoop();

    std::string dir_;
    std::string path_;
    int listener_ = -1;
    std::atomic<int> accepted_{0};
    std::atomic<bool> quit_{false};
    std::vector<int> clients_;  // held open, never read
    std::thread thread_;
};

}  // namespace enginetest
