#pragma once

#include "Processes.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace enginetest {

// Records the null sink's monitor with parec (s16le, 44.1 kHz, stereo) and notes when
// each block of frames arrived, so that a moment of the test can be matched to the frames
// heard by then.
class Recorder {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kRate = 44100;

    explicit Recorder(const std::string& pulseServer);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool started() const { return child_.pid > 0; }
    void stop();

    size_t frames() const;                       // recorded so far
    size_t framesAt(Clock::time_point t) const;  // recorded by that moment
    std::vector<int16_t> samples() const;        // interleaved L/R

private:
    void readLoop();

    Child child_;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<std::pair<Clock::time_point, size_t>> arrivals_;
};

}  // namespace enginetest
