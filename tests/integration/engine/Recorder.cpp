/*
 * Records by running parec and reading its raw output from a pipe on a thread of its own. Each
 * block adds whole stereo frames to the samples and a pair of arrival time and frame total to the
 * arrivals. One mutex guards both, so they can be queried during the recording, and they stay
 * available after stop().
 */
#include "Recorder.h"

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace enginetest {

Recorder::Recorder(const std::string& pulseServer)
{
    child_ = spawn({"parec", "-d", "testsink.monitor", "--format=s16le", "--rate=44100", "--channels=2",
                    "--latency-msec=10", "--raw"},
                   {{"PULSE_SERVER", pulseServer}}, true);
    if (child_.pid > 0)
        reader_ = std::thread([this] { readLoop(); });
}

Recorder::~Recorder()
{
    stop();
}

void Recorder::stop()
{
    if (child_.pid <= 0)
        return;
    // The end of parec gives the reading thread its end of file. The pipe is closed by the later
    // stop, after the join, because the thread reads from it until then.
    kill(child_.pid, SIGINT);
    if (reader_.joinable())
        reader_.join();
    enginetest::stop(child_, SIGTERM);
}

void Recorder::readLoop()
{
    std::vector<char> buf(4096);
    std::vector<char> carry;
    for (;;) {
        const ssize_t n = read(child_.out, buf.data(), buf.size());
        if (n <= 0)
            break;
        const auto now = Clock::now();
        carry.insert(carry.end(), buf.begin(), buf.begin() + n);
        // A frame is 4 bytes and a read may end inside one. With 2 bytes carried over and 4096
        // read, 4096 of the 4098 become 1024 frames (2048 samples) and 2 wait for the next read.
        const size_t whole = carry.size() / 4 * 4;
        std::lock_guard lock(mutex_);
        const size_t old = samples_.size();
        samples_.resize(old + whole / 2);
        std::copy_n(carry.data(), whole, reinterpret_cast<char*>(samples_.data() + old));
        carry.erase(carry.begin(), carry.begin() + static_cast<long>(whole));
        arrivals_.emplace_back(now, samples_.size() / 2);
    }
}

size_t Recorder::frames() const
{
    std::lock_guard lock(mutex_);
    return samples_.size() / 2;
}

size_t Recorder::framesAt(Clock::time_point t) const
{
    std::lock_guard lock(mutex_);
    size_t frames = 0;
    for (const auto& [at, count] : arrivals_) {
        if (at > t)
            break;
        frames = count;
    }
    return frames;
}

std::vector<int16_t> Recorder::samples() const
{
    std::lock_guard lock(mutex_);
    return samples_;
}

}  // namespace enginetest
