#pragma once

#include "engine/output/Sink.h"

#include <chrono>

namespace engine {

// The silent clock: a sink that hears nothing and takes frames as a sound card would,
// one second of frames per second of steady_clock time, from a buffer of a fixed size.
// Unpaced, it takes every frame at once (benchmarks).
class SilentSink final : public Sink {
public:
    SilentSink(long rate, bool paced);

    SinkKind kind() const override { return SinkKind::Silent; }
    bool failed() override { return false; }
    size_t writableFrames() override;
    void write(const float* samples, size_t frames, StereoGain gain) override;
    void rewrite(const float*, size_t) override {}
    std::optional<double> delayFrames() override;
    bool running() override;
    void setPaused(bool paused) override;
    void flush() override;
    void drain() override { draining_ = true; }
    bool drained() override { return delayFrames() <= 0.0; }
    std::chrono::nanoseconds nextRoundWithin() override;
    void setVolume(uint32_t level) override { volume_ = level; }

private:
    void advance();  // counts the frames consumed since the last call

    using Clock = std::chrono::steady_clock;
    long rate_;
    bool paced_;
    bool paused_ = true;
    bool draining_ = false;  // no frames follow until the next flush
    int64_t written_ = 0;    // frames since the last flush
    double consumed_ = 0;    // frames since the last flush, <= written_
    Clock::time_point last_;
    uint32_t volume_ = 0;  // kept for the next sound-server stream; nothing to hear here
};

}  // namespace engine
