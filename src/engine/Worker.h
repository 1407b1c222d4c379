#pragma once

#include "engine/Command.h"
#include "engine/HeardPosition.h"
#include "engine/PlayState.h"
#include "engine/SinkSource.h"
#include "engine/input/Decoder.h"
#include "engine/output/FrameHistory.h"
#include "engine/output/Sink.h"
#include "engine/output/StereoGain.h"

#include <chrono>
#include <deque>
#include <memory>
#include <string>

namespace engine {

class Wakeup;
struct Report;

// The engine's thread's state: the decoder, the sink, the heard position, and the rules
// that tie commands to them. Used by that thread only; it publishes to a Report.
//
// Its work is in four parts, a file each: the open across rounds (WorkerOpen.cpp), the
// transport and the end of the file (WorkerTransport.cpp), choosing, losing and regaining
// the output (WorkerOutput.cpp), and the rounds themselves with what they publish
// (Worker.cpp); the position is worked out by HeardPosition.
class Worker {
public:
    // sinks: where the sinks come from. wakeup: what the file's reader wakes when its
    // bytes come.
    Worker(std::unique_ptr<SinkSource> sinks, Wakeup& wakeup, Report& report);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void apply(const Command& command);

    // One round of work: notices a lost sink, feeds the sink, ends the file, and
    // publishes the position. Returns how long the thread may sleep before the next.
    std::chrono::nanoseconds run();

private:
    using Clock = std::chrono::steady_clock;

    // The open (WorkerOpen.cpp).
    void open(const std::string& path);
    void continueOpen();
    void becomePlayable();
    void refuseFile(EngineError error);
    void publishOpened();
    void noteStall();

    // The transport and the end of the file (WorkerTransport.cpp).
    void play();
    void pause();
    void stop();
    void seek(double seconds);
    void setGain(int32_t balance, bool mute);
    void newSegment(int64_t frame);
    void takeLanding();
    void landSeek();
    void halt();  // pauses and flushes the sink
    void feed();
    void finishFile();
    Clock::time_point drainDeadline() const;

    // The output (WorkerOutput.cpp).
    void takeSink(std::unique_ptr<Sink> sink);
    void resumeOn(std::unique_ptr<Sink> sink);
    bool useServerIfBack(bool now);
    void noteNoServer();
    void replaceLostSink();
    void followOutsideLevel();

    // The rounds (Worker.cpp).
    bool needsBytes() const;
    std::chrono::nanoseconds playingSleep();
    std::chrono::nanoseconds idleSleep() const;
    void publish();
    void setError(EngineError error);

    std::unique_ptr<SinkSource> sinks_;
    Report& report_;
    Decoder decoder_;
    // From an open until the file's length is exact; the file is playable before that, once
    // its first bytes have come (state_ is then no longer NoFile).
    bool opening_ = false;
    uint64_t openSerial_ = 0;
    std::string openPath_;
    std::deque<Command> deferred_;  // transport commands that came before the first bytes
    std::unique_ptr<Sink> sink_;
    EngineError sinkError_ = EngineError::None;

    PlayState state_ = PlayState::NoFile;
    HeardPosition position_;
    // A seek waits for the file's bytes or its count: the segment starts where it goes,
    // held to the length known, until the decoder has landed; then where it did.
    bool landing_ = false;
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
