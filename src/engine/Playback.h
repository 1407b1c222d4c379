#pragma once

#include "engine/Command.h"
#include "engine/EngineOptions.h"
#include "engine/PlayState.h"
#include "engine/input/Decoder.h"
#include "engine/output/FrameHistory.h"
#include "engine/output/Sink.h"
#include "engine/output/StereoGain.h"

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

class PulseClient;
class Mailbox;
struct Report;

// The engine's thread's state: the decoder, the sink, the segment being played, and the
// rules that tie commands to them. Used by that thread only; it publishes to a Report.
//
// A segment starts wherever the decoder was put (load, seek, stop, end of file) and counts
// the frames written since; the heard position is the segment's start plus what was
// written less what the sink has not played yet.
class Playback {
public:
    Playback(const EngineOptions& options, Mailbox& mailbox, Report& report);
    ~Playback();
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    void apply(const Command& command);

    // One round of work: notices a lost sink, feeds the sink, ends the file, and
    // publishes the position. Returns how long the thread may sleep before the next.
    std::chrono::nanoseconds run();

private:
    using Clock = std::chrono::steady_clock;

    void open(const std::string& path);
    void continueOpen();
    void becomePlayable();
    void refuseFile(EngineError error);
    void publishOpened();
    void noteStall();
    void play();
    void pause();
    void stop();
    void seek(double seconds);
    void setGain(int32_t balance, bool mute);

    std::unique_ptr<Sink> makeSink(long rate);
    bool useServerIfBack();
    void noteNoServer();
    void newSegment(int64_t frame);
    void halt();  // pauses and flushes the sink
    void feed();
    std::chrono::nanoseconds playingSleep();
    std::chrono::nanoseconds idleSleep() const;
    Clock::time_point drainDeadline() const;
    void finishFile();
    void replaceLostSink();
    double heardSeconds();
    double heardNow() const;  // the last published position, extrapolated
    void publish();
    void setError(EngineError error);

    const EngineOptions options_;
    Mailbox& mailbox_;
    Report& report_;
    std::unique_ptr<PulseClient> pulse_;
    Decoder decoder_;
    // From an open until the file's length is exact; the file is playable before that, once
    // its first bytes have come (state_ is then no longer NoFile).
    bool opening_ = false;
    uint64_t openSerial_ = 0;
    std::string openPath_;
    std::deque<Command> deferred_;  // transport commands that came before the first bytes
    std::unique_ptr<Sink> sink_;
    long sinkRate_ = 0;
    EngineError sinkError_ = EngineError::None;
    std::chrono::steady_clock::time_point nextServerTry_;  // while on the silent clock

    PlayState state_ = PlayState::NoFile;
    int64_t segStart_ = 0;   // frame the decoder was put at
    int64_t segFrames_ = 0;  // frames written since
    unsigned segment_ = 0;   // counts segments, so the position is monotonic within one
    unsigned publishedSegment_ = ~0u;
    double paused_ = 0;   // seconds heard when paused
    bool ended_ = false;  // the decoder has given its last frame of this segment
    EngineError endError_ = EngineError::None;
    bool draining_ = false;  // the sink was told that no frames follow
    bool starved_ = false;   // the last feed left room it could not fill yet
    Clock::time_point endedAt_;
    double tailSeconds_ = 0;  // what was still queued when decoding ended

    int32_t balance_ = 0;
    bool mute_ = false;
    StereoGain gain_;
    uint32_t volume_ = 0xFFFFFFFF;
    bool rewindAtEnd_ = true;
    bool stopAtEnd_ = true;

    FrameHistory history_;
};

}  // namespace engine
