#pragma once

#include "engine/output/PulseClient.h"
#include "engine/output/Sink.h"

#include <pulse/def.h>
#include <pulse/introspect.h>
#include <pulse/sample.h>

#include <atomic>
#include <chrono>

struct pa_stream;
struct pa_operation;

namespace engine {

struct PulseLibrary;
class Wakeup;

// A playback stream on the sound server, float stereo at the file's rate, made corked.
// Made only on a client that is connected (so libpulse is loaded).
//
// The heard position comes from the stream's timing info, computed by hand: frames
// queued in the server plus the sink's latency, less the age of the report while it
// plays (the library's own interpolation runs ahead when a stream starts late).
//
// The stream is heard at the device volume from its start: it is made with it, and given
// it again once it is up, for a sound server may make it at another level (PipeWire's
// makes it at full level, and its session manager gives it the one it last kept for
// music, at times after the stream is up); for a while after that, a level from elsewhere
// is put back, once (see LevelGuard). A level given later (the user, in the desktop's
// mixer) is kept: it becomes the device volume, handed to the engine by takeOutsideLevel.
//
// Threads: the engine's thread makes every call, and each takes the main loop's lock.
// libpulse's thread makes the callbacks, with that lock held. Most of them only record
// what the server said and wake the engine; the request's callback also sends the block
// filled ahead and asks for a timing report that is due (see Block), and those of the
// stream being up and of its level changing send the level. What the callbacks write is
// in Shared; a helper that needs the lock takes it as a parameter.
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
    std::optional<uint32_t> takeOutsideLevel() override;

private:
    using Clock = std::chrono::steady_clock;
    using Lock = PulseClient::Lock;

    bool isReady(const Lock&);  // the stream is up; sends what waited for that
    void requestTiming(const Lock&);
    void cancel(const Lock&, pa_operation*& op);
    size_t askedFrames(const Lock&);  // what the server asks for now
    bool beginBlock(const Lock&);
    void sendBlock(const Lock&);
    void dropBlock(const Lock&);
    void sendVolume(const Lock&);
    void guardLevel(const Lock&);
    void disarmIfExpired(const Lock&);
    void stopWatchingLevel(const Lock&);
    void askLevel(const Lock&);
    bool settingLevel(const Lock&);  // a level sent is not applied yet
    void takeLevel(const Lock&, const pa_cvolume& seen);
    static void timingDone(pa_stream*, int success, void* self);
    static void drainDone(pa_stream*, int success, void* self);
    static void stateChanged(pa_stream*, void* self);
    static void playingChanged(pa_stream*, void* self);
    static void framesAsked(pa_stream*, size_t, void* self);
    static void levelChanged(uint32_t input, void* self);
    static void levelSeen(pa_context*, const pa_sink_input_info* info, int eol, void* self);

    PulseClient& client_;
    const PulseLibrary& pulse_;
    Wakeup& wakeup_;
    pa_sample_spec spec_;
    pa_stream* stream_ = nullptr;
    Clock::time_point made_;
    std::string mediaName_;  // the stream's name on the server
    size_t aheadFrames_;     // filled ahead of the next request

    bool paused_ = true;      // as asked by the engine
    bool corkSent_ = true;    // as last sent to the server (the stream starts corked)
    uint32_t volume_;         // read by libpulse's thread too, for the level guard
    bool volumeSent_ = true;  // the volume given at connect (and again when up: guardLevel)

    // The timing report is used only when asked for after the last cork change (epoch_)
    // or flush (flushEpoch_); older ones describe frames that are gone or a state that
    // changed.
    unsigned epoch_ = 0;
    unsigned flushEpoch_ = 0;

    // The block being filled, in the server's shared memory: frames are copied into it
    // once, with the gain applied, and it is handed over whole. A block of what the server
    // asked for goes at the end of the engine's round; one filled ahead of the server's
    // next request waits for it, and the request's callback sends it at once, so that the
    // engine's wake-up is not on the way of the sound and the engine's own send does not
    // wake libpulse's thread.
    struct Block {
        float* data = nullptr;
        size_t frames = 0;   // room in it
        size_t filled = 0;   // frames in it
        bool asked = false;  // of frames the server asked for, rather than ahead
    };

    // The timing report asked for and the last one that came.
    struct Timing {
        pa_operation* op = nullptr;  // asked for, not come yet
        Clock::time_point asked;
        unsigned askedEpoch = 0, askedFlushEpoch = 0;
        unsigned epoch = ~0u, flushEpoch = ~0u;  // of the last one that came
        bool stale = false;                      // the stream started or ran dry since
        bool wake = false;                       // the one asked for answers a change
    };

    // From the stream being up, its level on the server is looked at whenever it changes.
    // Until `until` a level other than the device volume is put back, once; after that, or
    // once put back, another level is the user's and is kept.
    struct LevelGuard {
        bool armed = false;
        bool done = false;  // armed once already
        uint32_t input = 0;
        Clock::time_point until;
        pa_operation* op = nullptr;     // the level asked for, not come yet
        bool again = false;             // it changed again while that was asked
        pa_operation* setOp = nullptr;  // the level last sent
    };

    // Written by libpulse's thread (the callbacks) as well as by the engine's: only with
    // the lock held.
    struct Shared {
        pa_stream_state_t state = PA_STREAM_UNCONNECTED;  // as the state callback last saw it
        Block block;
        Timing timing;
        pa_operation* drainOp = nullptr;
        bool drained = false;
        LevelGuard level;
    } shared_;
    // A level kept from elsewhere waits in `outside_` (under the lock) for the engine.
    std::atomic<bool> outsideSeen_{false};
    uint32_t outside_ = 0;
};

}  // namespace engine
