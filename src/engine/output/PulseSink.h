#pragma once

#include "engine/output/Sink.h"

#include <pulse/def.h>
#include <pulse/sample.h>

#include <chrono>

struct pa_stream;
struct pa_operation;

namespace engine {

class PulseClient;
struct PulseLibrary;
class Wakeup;

// A playback stream on the sound server, float stereo at the file's rate, made corked.
// Made only on a client that is connected (so libpulse is loaded).
//
// The heard position comes from the stream's timing info, computed by hand: frames
// queued in the server plus the sink's latency, less the age of the report while it
// plays (the library's own interpolation runs ahead when a stream starts late). Every
// call takes the main loop's lock; callbacks only record and wake the engine.
class PulseSink final : public Sink {
public:
    PulseSink(PulseClient& client, long rate, uint32_t volume, Wakeup& wakeup);
    ~PulseSink() override;
    PulseSink(const PulseSink&) = delete;
    PulseSink& operator=(const PulseSink&) = delete;

    SinkKind kind() const override { return SinkKind::Pulse; }
    bool failed() override;
    size_t writableFrames() override;
    void write(const float* samples, size_t frames, StereoGain gain) override;
    void send() override;
    void rewrite(const float* samples, size_t frames) override;
    std::optional<double> delayFrames() override;
    bool running() override;
    void setPaused(bool paused) override;
    void flush() override;
    void drain() override;
    bool drained() override;
    std::chrono::nanoseconds nextRoundWithin() override;
    void setVolume(uint32_t level) override;
    void setMediaName(const std::string& name) override;

private:
    using Clock = std::chrono::steady_clock;
    std::string mediaName_;          // the stream's name on the server
    bool isReady();                  // the stream is up; sends what waited for that. Locked.
    void requestTiming();            // locked
    void cancel(pa_operation*& op);  // locked
    size_t askedFrames();            // what the server asks for now; locked
    bool beginBlock();               // locked
    void sendBlock();                // locked
    void dropBlock();                // locked
    static void timingDone(pa_stream*, int success, void* self);
    static void drainDone(pa_stream*, int success, void* self);
    static void stateChanged(pa_stream*, void* self);
    static void playingChanged(pa_stream*, void* self);
    static void framesAsked(pa_stream*, size_t, void* self);

    PulseClient& client_;
    const PulseLibrary& pulse_;
    Wakeup& wakeup_;
    pa_sample_spec spec_;
    pa_stream* stream_ = nullptr;
    pa_stream_state_t state_ = PA_STREAM_UNCONNECTED;  // as the state callback last saw it
    Clock::time_point made_;

    // The block being filled, in the server's shared memory: frames are copied into it
    // once, with the gain applied, and it is handed over whole. A block of what the server
    // asked for goes at the end of the engine's round; one filled ahead of the server's
    // next request waits for it, and the request's callback sends it at once, so that the
    // engine's wake-up is not on the way of the sound and the engine's own send does not
    // wake libpulse's thread.
    float* block_ = nullptr;
    size_t blockFrames_ = 0;   // room in it
    size_t blockFilled_ = 0;   // frames in it
    bool blockAsked_ = false;  // of frames the server asked for, rather than ahead
    size_t aheadFrames_;       // filled ahead of the next request

    bool paused_ = true;    // as asked by the engine
    bool corkSent_ = true;  // as last sent to the server (the stream starts corked)
    uint32_t volume_;
    bool volumeSent_ = true;  // the volume given at connect

    // The timing report is used only when asked for after the last cork change (epoch_)
    // or flush (flushEpoch_); older ones describe frames that are gone or a state that
    // changed.
    unsigned epoch_ = 0;
    unsigned flushEpoch_ = 0;
    unsigned askedEpoch_ = 0, askedFlushEpoch_ = 0;
    unsigned reportEpoch_ = ~0u, reportFlushEpoch_ = ~0u;
    bool reportStale_ = false;  // the stream started or ran dry since the last report
    pa_operation* timingOp_ = nullptr;
    bool wakeOnReport_ = false;  // the report asked for answers a change
    Clock::time_point timingAsked_;

    pa_operation* drainOp_ = nullptr;
    bool drained_ = false;
};

}  // namespace engine
