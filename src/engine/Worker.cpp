#include "engine/Worker.h"

#include "engine/Report.h"
#include "engine/output/Wakeup.h"

#include <algorithm>

namespace engine {

namespace {

// One second at 48 kHz: more than a sound server holds unheard (its 550 ms buffer and the
// block written ahead of it); each frame held is 8 bytes kept resident.
constexpr size_t kHistoryFrames = 48000;
// While nothing plays, the rounds have nothing to do of their own: commands and the sound
// server's news (a stream or connection lost) wake them.
constexpr auto kUntilWoken = std::chrono::hours(1);
// While a file's bytes are awaited, how often the round looks whether its read is stuck.
constexpr auto kStallLook = std::chrono::milliseconds(50);
// The shortest sleep between looks for a server while nothing plays.
constexpr auto kShortestLook = std::chrono::milliseconds(100);

}  // namespace

Worker::Worker(std::unique_ptr<SinkSource> sinks, Wakeup& wakeup, Report& report)
    : sinks_(std::move(sinks)),
      report_(report),
      decoder_(Decoder::Waits::Never, [&wakeup] { wakeup.wake(); }),
      history_(kHistoryFrames)
{
}

Worker::~Worker()
{
    sink_.reset();  // before its source, which may hold its connection
    sinks_.reset();
}

void Worker::apply(const Command& c)
{
    const bool transport = c.kind == Command::Kind::Play || c.kind == Command::Kind::Pause
                           || c.kind == Command::Kind::Stop || c.kind == Command::Kind::Seek;
    if (transport && opening_ && state_ == PlayState::NoFile) {
        deferred_.push_back(c);  // carried out once the file is there, in order
        return;
    }
    switch (c.kind) {
    case Command::Kind::Open:
        openSerial_ = c.serial;
        open(c.path);
        break;
    case Command::Kind::Play: play(); break;
    case Command::Kind::Pause: pause(); break;
    case Command::Kind::Stop: stop(); break;
    case Command::Kind::Seek: seek(c.seconds); break;
    case Command::Kind::Balance: setGain(static_cast<int32_t>(c.value), mute_); break;
    case Command::Kind::Mute: setGain(balance_, c.value != 0); break;
    case Command::Kind::Volume:
        volume_ = static_cast<uint32_t>(c.value);
        if (sink_)
            sink_->setVolume(volume_);
        break;
    case Command::Kind::RewindAtEnd: rewindAtEnd_ = c.value != 0; break;
    case Command::Kind::StopAtEnd: stopAtEnd_ = c.value != 0; break;
    }
}

std::chrono::nanoseconds Worker::run()
{
    if (opening_)
        continueOpen();
    if (sink_ && sink_->failed())
        replaceLostSink();
    if (sink_)
        followOutsideLevel();
    if (state_ != PlayState::NoFile)
        useServerIfBack(false);
    landSeek();
    if (state_ == PlayState::Playing) {
        feed();
        if (ended_ && (sink_->drained() || Clock::now() > drainDeadline()))
            finishFile();
    }
    if (state_ == PlayState::Playing)
        noteStall();
    publish();
    // Last: sending wakes libpulse's thread, which then finds the main loop's lock free.
    if (sink_)
        sink_->send();
    const std::chrono::nanoseconds sleep = state_ == PlayState::Playing ? playingSleep() : idleSleep();
    if (needsBytes())  // the file's bytes wake the thread; this looks for a stall
        return std::min<std::chrono::nanoseconds>(kStallLook, sleep);
    return sleep;
}

// The engine needs the file's bytes while it waits for the file's first ones and while it
// plays; a read asked for meanwhile (a seek while paused or stopped) is needed only once
// it plays.
bool Worker::needsBytes() const
{
    return (opening_ && state_ == PlayState::NoFile) || (state_ == PlayState::Playing && decoder_.waiting());
}

// A sound-server stream still has deadlines of its own while it is corked (a report asked
// for at the pause that must come, else the server is taken as gone); the silent clock
// standing in for a server looks for it now and then.
std::chrono::nanoseconds Worker::idleSleep() const
{
    if (!sink_ || state_ == PlayState::NoFile)
        return kUntilWoken;
    if (sink_->kind() == SinkKind::Silent)
        return sinks_->serverWanted()
                   ? std::max<std::chrono::nanoseconds>(sinks_->nextLook() - Clock::now(), kShortestLook)
                   : std::chrono::nanoseconds(kUntilWoken);
    return sink_->nextRoundWithin();
}

// The sink says how long it can go without a round; the end of a file and a server to try
// again add deadlines of their own.
std::chrono::nanoseconds Worker::playingSleep()
{
    if (starved_)
        return std::chrono::nanoseconds(0);
    std::chrono::nanoseconds sleep = sink_->nextRoundWithin();
    const auto now = Clock::now();
    if (ended_)
        sleep = std::min<std::chrono::nanoseconds>(sleep, drainDeadline() - now);
    if (sinks_->serverWanted() && sink_->kind() == SinkKind::Silent)
        sleep = std::min<std::chrono::nanoseconds>(sleep, sinks_->nextLook() - now);
    return std::max(sleep, std::chrono::nanoseconds(0));
}

void Worker::publish()
{
    position_.publish(report_.position, state_, sink_.get());
    // Until its open is done the file is not shown as there: what reads the state (the
    // desktop's media controls) reads the file's tags once it is.
    report_.state.store(opening_ ? PlayState::NoFile : state_);
    report_.sink.store(sink_ ? sink_->kind() : SinkKind::None);
}

void Worker::setError(EngineError error)
{
    report_.error.store(error);
}

}  // namespace engine
