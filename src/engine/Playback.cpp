#include "engine/Playback.h"

#include "engine/Mailbox.h"
#include "engine/Report.h"
#include "engine/output/PulseClient.h"
#include "engine/output/PulseSink.h"
#include "engine/output/SilentSink.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// One second at 48 kHz: more than a sound server holds unheard (its 550 ms buffer and the
// block written ahead of it); each frame held is 8 bytes kept resident.
constexpr size_t kHistoryFrames = 48000;
constexpr double kRewriteMarginSeconds = 0.05;
// How long a connection being made (by the first open, which also loads libpulse) may
// hold up an open (unless a command is queued); a refused one fails at once.
constexpr auto kConnectWait = std::chrono::milliseconds(300);
// Decoding that ends this much before the length the file announced means the file is
// damaged or was cut short.
constexpr double kEarlyEndSeconds = 0.5;
// Time allowed past the queued tail for the server to confirm it has played out.
constexpr auto kDrainGrace = std::chrono::seconds(2);

// How often a new connection is tried while playing on the silent clock.
constexpr auto kServerRetry = std::chrono::seconds(1);

// While nothing plays, the rounds have nothing to do of their own: commands and the sound
// server's news (a stream or connection lost) wake them. Only the silent clock standing in
// for a server looks for it now and then.
constexpr auto kServerLook = std::chrono::milliseconds(500);
constexpr auto kUntilWoken = std::chrono::hours(1);
// While a file's bytes are awaited, how often the round looks whether its read is stuck.
constexpr auto kStallLook = std::chrono::milliseconds(50);

// The stream is shown by the track's title, else by the file's name.
std::string mediaNameOf(const TrackTags& tags)
{
    if (!tags.title.empty())
        return tags.title;
    return tags.path.substr(tags.path.find_last_of('/') + 1);
}

}  // namespace

Playback::Playback(const EngineOptions& options, Mailbox& mailbox, Report& report)
    : options_(options),
      mailbox_(mailbox),
      report_(report),
      decoder_(Decoder::Waits::Never, [&mailbox] { mailbox.wake(); }),
      history_(kHistoryFrames)
{
    // The first open connects (and loads libpulse), not the engine's start: done at the
    // start, while the player builds its window, it delayed the window's first paint by
    // about 2 ms.
    if (options_.output == EngineOptions::Output::Auto) {
        pulse_ = std::make_unique<PulseClient>(options_.appName, options_.pulseLibrary, mailbox_);
        pulse_->setIdentity(options_.iconName, options_.applicationId);
    }
}

Playback::~Playback()
{
    sink_.reset();
    pulse_.reset();
}

void Playback::apply(const Command& c)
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

std::unique_ptr<Sink> Playback::makeSink(long rate)
{
    std::unique_ptr<Sink> sink;
    if (options_.output == EngineOptions::Output::Unpaced) {
        sink = std::make_unique<SilentSink>(rate, false);
    } else if (options_.output == EngineOptions::Output::Silent) {
        sink = std::make_unique<SilentSink>(rate, true);
    } else {
        if (pulse_->ready(kConnectWait)) {
            sink = std::make_unique<PulseSink>(*pulse_, rate, volume_, mailbox_);
            if (sink->failed())
                sink.reset();
        }
        // While the connection is still being made (a command came before it was up),
        // nothing is reported yet: a later round takes the server as soon as it is up.
        sinkError_ = sink || pulse_->connecting() ? EngineError::None
                     : pulse_->loaded()           ? EngineError::NoSoundServer
                                                  : EngineError::NoSoundLibrary;
        if (!sink)
            sink = std::make_unique<SilentSink>(rate, true);
    }
    sink->setVolume(volume_);
    sinkRate_ = rate;
    return sink;
}

void Playback::newSegment(int64_t frame)
{
    segStart_ = decoder_.seek(frame);
    segFrames_ = 0;
    ++segment_;
    ended_ = false;
    draining_ = false;
    endError_ = EngineError::None;
    history_.clear();
}

void Playback::halt()
{
    if (!sink_)
        return;
    sink_->setPaused(true);
    sink_->flush();
}

// Starts the open; the file's reader fetches its first bytes on its own thread, and
// continueOpen() goes on with them in the rounds that follow.
void Playback::open(const std::string& path)
{
    halt();
    decoder_.close();
    deferred_.clear();
    opening_ = false;
    state_ = PlayState::NoFile;
    report_.duration.store(0.0);
    // Until the open is done the last file's tags stay: a reader matches them to its path.
    if (path.empty()) {
        report_.tags.store(std::make_shared<const TrackTags>());
        sink_.reset();
        setError(EngineError::None);
        publishOpened();
        return;
    }
    openPath_ = path;
    if (const EngineError e = decoder_.open(path); e != EngineError::None) {
        refuseFile(e);
        return;
    }
    opening_ = true;
    continueOpen();
}

void Playback::continueOpen()
{
    switch (decoder_.advance()) {
    case Decoder::Opening::Waiting:
        if (decoder_.stalled())
            refuseFile(EngineError::FileStalled);
        return;
    case Decoder::Opening::Failed: refuseFile(decoder_.openError()); return;
    case Decoder::Opening::Playable:
        if (state_ == PlayState::NoFile)
            becomePlayable();
        return;
    case Decoder::Opening::Done:
        if (state_ == PlayState::NoFile)
            becomePlayable();
        report_.duration.store(static_cast<double>(decoder_.lengthFrames()) / decoder_.rate());
        opening_ = false;
        publishOpened();
        return;
    }
}

// The file's first bytes are there: it plays, with the length estimated until its frames
// are counted. The commands that came meanwhile are carried out now.
void Playback::becomePlayable()
{
    const auto tags = std::make_shared<const TrackTags>(decoder_.tags());
    report_.tags.store(tags);
    const std::string name = mediaNameOf(*tags);
    if (pulse_)
        pulse_->setMediaName(name);
    const long rate = decoder_.rate();
    const bool serverMissing = sink_ && sink_->kind() == SinkKind::Silent && pulse_;
    if (!sink_ || sinkRate_ != rate || serverMissing)
        sink_ = makeSink(rate);
    sink_->setMediaName(name);  // a stream kept from the last file takes the new name
    report_.sink.store(sink_->kind());
    report_.duration.store(static_cast<double>(decoder_.lengthFrames()) / rate);
    newSegment(0);
    state_ = PlayState::Stopped;
    setError(sinkError_);
    std::deque<Command> commands;
    commands.swap(deferred_);
    for (const Command& c : commands)
        apply(c);
}

void Playback::refuseFile(EngineError error)
{
    report_.tags.store(std::make_shared<const TrackTags>(TrackTags{openPath_, {}, {}, {}}));
    decoder_.close();
    sink_.reset();
    deferred_.clear();
    opening_ = false;
    state_ = PlayState::NoFile;
    report_.duration.store(0.0);
    setError(error);
    publishOpened();
}

// What the open published is complete: the reader may take it now.
void Playback::publishOpened()
{
    report_.state.store(state_);
    report_.openedSerial.store(openSerial_);
}

// A file that stops answering while it plays is said so for as long as it does.
void Playback::noteStall()
{
    const bool stalled = decoder_.stalled();
    const EngineError shown = report_.error.load();
    if (stalled && shown != EngineError::FileStalled)
        setError(EngineError::FileStalled);
    else if (!stalled && shown == EngineError::FileStalled)
        setError(sinkError_);
}

// The silent clock stands in only until a server is there again. Play asks at once; with
// a file loaded, every round looks whether the connection is up, and a new one is tried
// now and then, so a server that comes back is taken without the user doing anything.
bool Playback::useServerIfBack()
{
    if (!pulse_ || !sink_ || sink_->kind() != SinkKind::Silent)
        return false;
    const auto now = Clock::now();
    if (!pulse_->connected()) {
        const bool due = now >= nextServerTry_;
        if (due)
            nextServerTry_ = now + kServerRetry;
        if (!due || !pulse_->ready(std::chrono::milliseconds(0))) {
            noteNoServer();
            return false;
        }
    }
    const double at = state_ == PlayState::Paused ? paused_ : heardSeconds();
    auto sink = std::make_unique<PulseSink>(*pulse_, sinkRate_, volume_, mailbox_);
    if (sink->failed())
        return false;
    sink_ = std::move(sink);
    report_.sink.store(SinkKind::Pulse);
    sinkError_ = EngineError::None;
    setError(EngineError::None);
    newSegment(std::llround(at * sinkRate_));
    if (state_ == PlayState::Playing) {
        feed();
        sink_->setPaused(false);
    }
    return true;
}

// Playing on the silent clock is reported once no connection is being made any more.
void Playback::noteNoServer()
{
    if (pulse_->connecting() || report_.error.load() != EngineError::None)
        return;
    sinkError_ = pulse_->loaded() ? EngineError::NoSoundServer : EngineError::NoSoundLibrary;
    setError(sinkError_);
}

void Playback::play()
{
    if (state_ == PlayState::NoFile)
        return;
    // Tries the server at once, without waiting for the connection: a later round takes
    // it as soon as it is up.
    nextServerTry_ = {};
    useServerIfBack();
    if (state_ == PlayState::Playing)
        return;
    if (segStart_ + segFrames_ >= decoder_.lengthFrames() && segFrames_ == 0)
        newSegment(0);  // at the end: from the top again
    state_ = PlayState::Playing;
    feed();  // fills the corked stream first, so it starts with a full buffer
    sink_->setPaused(false);
}

void Playback::pause()
{
    if (state_ != PlayState::Playing)
        return;
    publish();
    paused_ = heardNow();
    state_ = PlayState::Paused;
    sink_->setPaused(true);
}

void Playback::stop()
{
    if (state_ == PlayState::NoFile)
        return;
    halt();
    newSegment(0);
    state_ = PlayState::Stopped;
}

void Playback::seek(double seconds)
{
    if (state_ == PlayState::NoFile)
        return;
    const double target = std::isfinite(seconds) ? seconds * sinkRate_ : 0.0;
    const int64_t frame = std::clamp<int64_t>(std::llround(std::clamp(target, -1.0, 1e15)), 0, decoder_.seekLimit());
    halt();
    newSegment(frame);
    if (state_ == PlayState::Paused)
        paused_ = static_cast<double>(segStart_) / sinkRate_;
    if (state_ == PlayState::Playing) {
        feed();
        sink_->setPaused(false);
    }
}

void Playback::setGain(int32_t balance, bool mute)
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
    const double margin = kRewriteMarginSeconds * sinkRate_;
    const size_t frames =
        delay ? static_cast<size_t>(std::min<double>(*delay + margin, static_cast<double>(history_.size())))
              : history_.size();
    std::vector<float> tail = history_.tail(frames);
    applyGain(tail.data(), frames, gain_);
    sink_->rewrite(tail.data(), frames);
}

void Playback::feed()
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
        if (r.frames > 0) {
            if (server)
                history_.push(r.samples, r.frames);
            sink_->write(r.samples, r.frames, gain_);
            segFrames_ += static_cast<int64_t>(r.frames);
            room -= r.frames;
        }
        if (r.lengthChanged)
            report_.duration.store(static_cast<double>(decoder_.lengthFrames()) / sinkRate_);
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
        tailSeconds_ = sink_->delayFrames().value_or(static_cast<double>(segFrames_)) / sinkRate_;
        sink_->drain();
    }
}

void Playback::finishFile()
{
    const int64_t end = segStart_ + segFrames_;
    const double endSeconds = static_cast<double>(end) / sinkRate_;
    const bool early = endError_ != EngineError::None || endSeconds < report_.duration.load() - kEarlyEndSeconds;
    halt();
    if (early) {
        // Stop at what was heard, and say why.
        newSegment(end);
        state_ = PlayState::Stopped;
        setError(EngineError::FileDamaged);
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
}

void Playback::replaceLostSink()
{
    const double at = state_ == PlayState::Paused ? paused_ : heardNow();
    if (pulse_)
        pulse_->disconnect();
    nextServerTry_ = Clock::now() + kServerRetry;
    sink_ = std::make_unique<SilentSink>(sinkRate_, true);
    sink_->setVolume(volume_);
    report_.sink.store(SinkKind::Silent);
    sinkError_ = EngineError::NoSoundServer;
    setError(EngineError::SoundServerLost);
    newSegment(std::llround(at * sinkRate_));
    if (state_ == PlayState::Playing) {
        feed();
        sink_->setPaused(false);
    }
}

Playback::Clock::time_point Playback::drainDeadline() const
{
    return endedAt_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(tailSeconds_))
           + kDrainGrace;
}

std::chrono::nanoseconds Playback::run()
{
    if (opening_)
        continueOpen();
    if (sink_ && sink_->failed())
        replaceLostSink();
    if (state_ != PlayState::NoFile)
        useServerIfBack();
    if (state_ == PlayState::Playing) {
        feed();
        if (ended_ && (sink_->drained() || Clock::now() > drainDeadline()))
            finishFile();
    }
    if (state_ != PlayState::NoFile)
        noteStall();
    publish();
    // Last: sending wakes libpulse's thread, which then finds the main loop's lock free.
    if (sink_)
        sink_->send();
    if (opening_ || decoder_.waiting())  // the file's bytes wake the thread; this looks for a stall
        return std::min<std::chrono::nanoseconds>(kStallLook,
                                                  state_ == PlayState::Playing ? playingSleep() : idleSleep());
    return state_ == PlayState::Playing ? playingSleep() : idleSleep();
}

// A sound-server stream still has deadlines of its own while it is corked (a report asked
// for at the pause that must come, else the server is taken as gone).
std::chrono::nanoseconds Playback::idleSleep() const
{
    if (!sink_ || state_ == PlayState::NoFile)
        return kUntilWoken;
    if (sink_->kind() == SinkKind::Silent)
        return pulse_ ? std::chrono::nanoseconds(kServerLook) : std::chrono::nanoseconds(kUntilWoken);
    return sink_->nextRoundWithin();
}

// The sink says how long it can go without a round; the end of a file and a server to try
// again add deadlines of their own.
std::chrono::nanoseconds Playback::playingSleep()
{
    if (starved_)
        return std::chrono::nanoseconds(0);
    std::chrono::nanoseconds sleep = sink_->nextRoundWithin();
    const auto now = Clock::now();
    if (ended_)
        sleep = std::min<std::chrono::nanoseconds>(sleep, drainDeadline() - now);
    if (pulse_ && sink_->kind() == SinkKind::Silent)
        sleep = std::min<std::chrono::nanoseconds>(sleep, nextServerTry_ - now);
    return std::max(sleep, std::chrono::nanoseconds(0));
}

double Playback::heardSeconds()
{
    if (!sink_ || sinkRate_ <= 0)
        return 0.0;
    const double delay = sink_->delayFrames().value_or(static_cast<double>(segFrames_));
    const double heard = std::clamp(static_cast<double>(segFrames_) - delay, 0.0, static_cast<double>(segFrames_));
    return (static_cast<double>(segStart_) + heard) / sinkRate_;
}

double Playback::heardNow() const
{
    return report_.position.read();
}

void Playback::publish()
{
    if (state_ == PlayState::NoFile) {
        report_.position.publish(0.0, false, 0.0);
    } else if (state_ == PlayState::Paused) {
        report_.position.publish(paused_, false, paused_);
    } else {
        const auto now = Clock::now();
        double heard = heardSeconds();
        const double limit = static_cast<double>(segStart_ + segFrames_) / sinkRate_;
        const bool running = state_ == PlayState::Playing && sink_->running();
        // Within one segment the position never steps back while playing.
        if (state_ == PlayState::Playing && publishedSegment_ == segment_)
            heard = std::max(heard, std::min(report_.position.read(now), limit));
        report_.position.publish(heard, running, limit, now);
        publishedSegment_ = segment_;
    }
    // Until its open is done the file is not shown as there: what reads the state (the
    // desktop's media controls) reads the file's tags once it is.
    report_.state.store(opening_ ? PlayState::NoFile : state_);
    report_.sink.store(sink_ ? sink_->kind() : SinkKind::None);
}

void Playback::setError(EngineError error)
{
    report_.error.store(error);
}

}  // namespace engine
