#include "engine/Report.h"
#include "engine/Worker.h"

#include <cmath>

namespace engine {

void Worker::takeSink(std::unique_ptr<Sink> sink)
{
    sink_ = std::move(sink);
    sink_->setVolume(volume_);
    report_.sink.store(sink_->kind());
}

// Goes on from the heard position on another sink: the one way a sink is swapped while a
// file is loaded (the server lost, the server back).
void Worker::resumeOn(std::unique_ptr<Sink> sink)
{
    publish();
    const double at = state_ == PlayState::Paused ? position_.held() : report_.position.read();
    takeSink(std::move(sink));
    newSegment(std::llround(at * position_.rate()));
    if (state_ == PlayState::Playing) {
        feed();
        sink_->setPaused(false);
    }
}

// The silent clock stands in only until a server is there again. Play asks at once; with
// a file loaded, every round looks whether the connection is up, and a new one is tried
// now and then, so a server that comes back is taken without the user doing anything.
bool Worker::useServerIfBack(bool now)
{
    if (!sink_ || sink_->kind() != SinkKind::Silent || !sinks_->serverWanted())
        return false;
    std::unique_ptr<Sink> sink = sinks_->regained(position_.rate(), volume_, now);
    if (!sink) {
        noteNoServer();
        return false;
    }
    sinkError_ = EngineError::None;
    setError(EngineError::None);
    resumeOn(std::move(sink));
    return true;
}

// Playing on the silent clock is reported once no connection is being made any more.
void Worker::noteNoServer()
{
    const EngineError missing = sinks_->missing();
    if (missing == EngineError::None || report_.error.load() != EngineError::None)
        return;
    sinkError_ = missing;
    setError(sinkError_);
}

void Worker::replaceLostSink()
{
    sinkError_ = EngineError::NoSoundServer;
    setError(EngineError::SoundServerLost);
    resumeOn(sinks_->replaceLost(position_.rate(), volume_));
}

// A level the user gave the stream in the desktop's mixer is the device volume from then
// on, for the streams that follow too, and is published for the window to show.
void Worker::followOutsideLevel()
{
    const std::optional<uint32_t> level = sink_->takeOutsideLevel();
    if (!level)
        return;
    volume_ = *level;
    const uint64_t changes = (report_.outsideLevel.load() >> 32) + 1;
    report_.outsideLevel.store(changes << 32 | *level);
}

}  // namespace engine
