#include "engine/Report.h"
#include "engine/Worker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

constexpr double kRewriteMarginSeconds = 0.05;
// Decoding that ends this much before the length the file announced means the file is
// damaged or was cut short.
constexpr double kEarlyEndSeconds = 0.5;
// Time allowed past the queued tail for the server to confirm it has played out.
constexpr auto kDrainGrace = std::chrono::seconds(2);

}  // namespace

void Worker::newSegment(int64_t frame)
{
    position_.startAt(decoder_.seek(frame));
    landing_ = decoder_.seeking();
    ended_ = false;
    draining_ = false;
    endError_ = EngineError::None;
    history_.clear();
}

// The segment starts where the decoder landed; while a seek waits for the file's bytes or
// its count, where it goes, held to the length known (which the count may shorten). Once
// it has landed the segment starts where it did, which may be short of the target (the
// end of the file, a frame before damage).
void Worker::takeLanding()
{
    if (!landing_)
        return;
    landing_ = decoder_.seeking();
    const int64_t at = decoder_.landed();
    if (position_.written() > 0 || at == position_.start())
        return;
    position_.startAt(at);
    if (state_ == PlayState::Paused)
        position_.hold(position_.seconds(position_.start()));
}

// Carries a seek that waits on as far as what has arrived allows.
void Worker::landSeek()
{
    if (!landing_)
        return;
    decoder_.land();
    takeLanding();
}

void Worker::halt()
{
    if (!sink_)
        return;
    sink_->setPaused(true);
    sink_->flush();
}

void Worker::play()
{
    if (state_ == PlayState::NoFile)
        return;
    // Tries the server at once, without waiting for the connection: a later round takes
    // it as soon as it is up.
    useServerIfBack(true);
    if (state_ == PlayState::Playing)
        return;
    if (position_.end() >= decoder_.lengthFrames() && position_.written() == 0)
        newSegment(0);  // at the end: from the top again
    state_ = PlayState::Playing;
    feed();  // fills the corked stream first, so it starts with a full buffer
    sink_->setPaused(false);
}

void Worker::pause()
{
    if (state_ != PlayState::Playing)
        return;
    publish();
    position_.hold(report_.position.read());
    state_ = PlayState::Paused;
    sink_->setPaused(true);
}

void Worker::stop()
{
    if (state_ == PlayState::NoFile)
        return;
    halt();
    newSegment(0);
    state_ = PlayState::Stopped;
}

void Worker::seek(double seconds)
{
    if (state_ == PlayState::NoFile)
        return;
    const double target = std::isfinite(seconds) ? seconds * position_.rate() : 0.0;
    const int64_t frame = std::clamp<int64_t>(std::llround(std::clamp(target, -1.0, 1e15)), 0, decoder_.seekLimit());
    halt();
    newSegment(frame);
    if (state_ == PlayState::Paused)
        position_.hold(position_.seconds(position_.start()));
    if (state_ == PlayState::Playing) {
        feed();
        sink_->setPaused(false);
    }
}

void Worker::setGain(int32_t balance, bool mute)
{
    balance_ = balance;
    mute_ = mute;
    const StereoGain gain = stereoGain(balance_, mute_);
    if (gain == gain_)
        return;
    gain_ = gain;
    if (!sink_ || history_.size() == 0)
        return;
    // What the sink still holds was written with the old gain: write it again.
    const std::optional<double> delay = sink_->delayFrames();
    const double margin = kRewriteMarginSeconds * position_.rate();
    const size_t frames =
        delay ? static_cast<size_t>(std::min<double>(*delay + margin, static_cast<double>(history_.size())))
              : history_.size();
    std::vector<float> tail = history_.tail(frames);
    applyGain(tail.data(), frames, gain_);
    sink_->rewrite(tail.data(), frames);
}

void Worker::feed()
{
    // Each decoded frame goes from the decoder's buffer into the sink's memory once, the
    // gain applied on the way; a sound-server stream also keeps it in the history, to write
    // again what the server holds when a gain changes. The round's frames go to the sound
    // as one block: at the round's end, or when the sink is resumed or drained.
    const bool server = sink_->kind() == SinkKind::Pulse;
    size_t room = sink_->writableFrames();
    starved_ = false;
    while (room > 0 && !ended_) {
        const Decoder::Read r = decoder_.read(room);
        takeLanding();
        if (r.frames > 0) {
            if (server)
                history_.push(r.samples, r.frames);
            sink_->write(r.samples, r.frames, gain_);
            position_.wrote(r.frames);
            room -= r.frames;
        }
        if (r.lengthChanged)
            report_.duration.store(position_.seconds(decoder_.lengthFrames()));
        if (r.end) {
            ended_ = true;
            endError_ = r.error;
        }
        if (r.frames == 0) {
            // Damage skipped or the file measured again: the next round goes on at once,
            // for the server asks no more until what it asked for came. Bytes the file's
            // reader has yet to fetch wake the round when they come.
            starved_ = room > 0 && !ended_ && !decoder_.waiting();
            break;
        }
    }
    if (ended_ && !draining_) {
        draining_ = true;
        endedAt_ = Clock::now();
        const double written = static_cast<double>(position_.written());
        tailSeconds_ = sink_->delayFrames().value_or(written) / position_.rate();
        sink_->drain();
    }
}

void Worker::finishFile()
{
    const int64_t end = position_.end();
    const bool early =
        endError_ != EngineError::None || position_.seconds(end) < report_.duration.load() - kEarlyEndSeconds;
    halt();
    if (early) {
        // Stop at what was heard, and say why.
        newSegment(end);
        state_ = PlayState::Stopped;
        setError(EngineError::FileDamaged);
        report_.ends.fetch_add(1);
        return;
    }
    if (!stopAtEnd_) {
        newSegment(0);
        feed();
        sink_->setPaused(false);
        return;
    }
    newSegment(rewindAtEnd_ ? 0 : decoder_.lengthFrames());
    state_ = PlayState::Stopped;
    report_.ends.fetch_add(1);
}

Worker::Clock::time_point Worker::drainDeadline() const
{
    return endedAt_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(tailSeconds_))
           + kDrainGrace;
}

}  // namespace engine
