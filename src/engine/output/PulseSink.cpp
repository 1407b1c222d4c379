#include "engine/output/PulseSink.h"

#include "engine/output/DeviceVolume.h"
#include "engine/output/PulseClient.h"
#include "engine/output/PulseLibrary.h"
#include "engine/output/Wakeup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The stream's buffer on the server. Pause, seek and gain changes do not wait for it to
// play out (cork, flush and rewrite act on what is queued), so it can be long enough to
// keep wake-ups rare: the server asks for frames once a request's worth is free, and the
// engine sleeps until it asks. Without PA_STREAM_ADJUST_LATENCY the server asks its sink
// for a latency of the buffer less two requests, rather than for half of the buffer, and
// so wakes less often itself; the buffer is made of the two so that the sink's latency
// stays kSinkLatency whatever the request.
constexpr pa_usec_t kSinkLatency = 250'000;  // microseconds
constexpr pa_usec_t kMinRequest = 150'000;
constexpr pa_usec_t kTargetLength = kSinkLatency + 2 * kMinRequest;
// Filled ahead of a request: a little more than a request, so that one block answers it
// whole although the server asks once it has rendered past the request's size. One block
// of the server's memory pool holds it (its blocks are 64 KiB: 170 ms of float stereo at
// 48 kHz), so the block is handed over whole by the request's callback.
constexpr pa_usec_t kAhead = 170'000;
static_assert(kAhead > kMinRequest);
// A timing report corrects the heard position, which otherwise follows the clock from the
// last one; between reports only the frames written change it.
constexpr auto kTimingInterval = std::chrono::seconds(1);
// A stream that is not up after this long, or a timing report that does not come, means
// the server is gone or hung.
constexpr auto kServerDeadline = std::chrono::seconds(3);
constexpr pa_usec_t kMaxReportAge = 1'000'000;
// How long after the stream is up a level given to it from elsewhere is put back. The
// session manager's came 2 ms after the stream was up at the latest, where measured.
constexpr auto kLevelGuard = std::chrono::seconds(2);

pa_cvolume channelVolumes(const PulseLibrary& pulse, uint32_t level)
{
    pa_cvolume cv;
    pulse.pa_cvolume_init(&cv);
    cv.channels = 2;
    cv.values[0] = pulse.pa_sw_volume_from_linear(linearShare(leftLevel(level)));
    cv.values[1] = pulse.pa_sw_volume_from_linear(linearShare(rightLevel(level)));
    return cv;
}

// The device volume a stream's level on the server stands for; above full scale is full.
uint32_t levelOf(const PulseLibrary& pulse, const pa_cvolume& cv)
{
    const auto channel = [&pulse](pa_volume_t volume) {
        return static_cast<uint32_t>(std::lround(std::min(1.0, pulse.pa_sw_volume_to_linear(volume)) * kFullLevel));
    };
    const uint32_t left = channel(cv.values[0]);
    const uint32_t right = cv.channels > 1 ? channel(cv.values[1]) : left;
    return right << 16 | left;
}

}  // namespace

PulseSink::PulseSink(PulseClient& client, long rate, uint32_t volume, Wakeup& wakeup)
    : client_(client), pulse_(client.library()), wakeup_(wakeup), made_(Clock::now()), volume_(volume)
{
    spec_.format = PA_SAMPLE_FLOAT32NE;
    spec_.rate = static_cast<uint32_t>(rate);
    spec_.channels = 2;
    aheadFrames_ = static_cast<size_t>(rate) * kAhead / 1'000'000;
    const Lock lock(client_);
    if (!client_.context() || pulse_.pa_context_get_state(client_.context()) != PA_CONTEXT_READY)
        return;
    pa_channel_map map;
    pulse_.pa_channel_map_init_stereo(&map);
    mediaName_ = client_.mediaName();
    stream_ = pulse_.pa_stream_new(client_.context(), mediaName_.c_str(), &spec_, &map);
    if (!stream_)
        return;
    pulse_.pa_stream_set_state_callback(stream_, stateChanged, this);
    pulse_.pa_stream_set_write_callback(stream_, framesAsked, this);
    pulse_.pa_stream_set_underflow_callback(stream_, playingChanged, this);
    pulse_.pa_stream_set_started_callback(stream_, playingChanged, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pulse_.pa_usec_to_bytes(kTargetLength, &spec_));
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(pulse_.pa_usec_to_bytes(kMinRequest, &spec_));
    attr.fragsize = static_cast<uint32_t>(-1);
    const pa_cvolume cv = channelVolumes(pulse_, volume_);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED);
    if (pulse_.pa_stream_connect_playback(stream_, nullptr, &attr, flags, &cv, nullptr) < 0) {
        pulse_.pa_stream_unref(stream_);
        stream_ = nullptr;
        return;
    }
    shared_.state = pulse_.pa_stream_get_state(stream_);
}

PulseSink::~PulseSink()
{
    const Lock lock(client_);
    cancel(lock, shared_.timing.op);
    cancel(lock, shared_.drainOp);
    stopWatchingLevel(lock);
    if (!stream_)
        return;
    dropBlock(lock);
    pulse_.pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pulse_.pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pulse_.pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pulse_.pa_stream_set_started_callback(stream_, nullptr, nullptr);
    pulse_.pa_stream_disconnect(stream_);
    pulse_.pa_stream_unref(stream_);
}

void PulseSink::cancel(const Lock&, pa_operation*& op)
{
    if (!op)
        return;
    pulse_.pa_operation_cancel(op);
    pulse_.pa_operation_unref(op);
    op = nullptr;
}

// Kept here, so that the engine's rounds need not ask libpulse (each call costs a system
// call of its own).
void PulseSink::stateChanged(pa_stream* stream, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    sink->shared_.state = sink->pulse_.pa_stream_get_state(stream);
    if (sink->shared_.state == PA_STREAM_READY && !sink->shared_.level.done)
        sink->guardLevel(Lock(sink->client_, std::adopt_lock));
    sink->wakeup_.wake();
}

// Once the stream is up: the level again, and a watch on it.
void PulseSink::guardLevel(const Lock& lock)
{
    LevelGuard& guard = shared_.level;
    guard.armed = true;
    guard.done = true;
    guard.input = pulse_.pa_stream_get_index(stream_);
    guard.until = Clock::now() + kLevelGuard;
    client_.listenToSinkInputs(lock, levelChanged, this);
    sendVolume(lock);
}

void PulseSink::disarmIfExpired(const Lock&)
{
    LevelGuard& guard = shared_.level;
    if (guard.armed && Clock::now() >= guard.until)
        guard.armed = false;
}

void PulseSink::stopWatchingLevel(const Lock& lock)
{
    LevelGuard& guard = shared_.level;
    guard.armed = false;
    cancel(lock, guard.op);
    cancel(lock, guard.setOp);
    client_.stopListening(lock, this);
}

// A stream's level changed on the server (ours, or one the session manager or the user
// gave it): look at it. A change while the last look is on its way is looked at after it.
void PulseSink::levelChanged(uint32_t input, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    const Lock held(sink->client_, std::adopt_lock);
    LevelGuard& guard = sink->shared_.level;
    if (input != guard.input)
        return;
    if (guard.op)
        guard.again = true;
    else
        sink->askLevel(held);
}

void PulseSink::askLevel(const Lock&)
{
    LevelGuard& guard = shared_.level;
    guard.again = false;
    guard.op = pulse_.pa_context_get_sink_input_info(client_.context(), guard.input, levelSeen, this);
}

void PulseSink::levelSeen(pa_context*, const pa_sink_input_info* info, int eol, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    const Lock held(sink->client_, std::adopt_lock);
    LevelGuard& guard = sink->shared_.level;
    if (eol != 0 || !info) {
        if (guard.op)
            sink->pulse_.pa_operation_unref(guard.op);
        guard.op = nullptr;
        if (guard.again)
            sink->askLevel(held);
        return;
    }
    sink->takeLevel(held, info->volume);
}

// The server answers on one connection in order: a level seen while the one sent last is
// not yet applied was read before it, and that one replaces it.
bool PulseSink::settingLevel(const Lock&)
{
    pa_operation* op = shared_.level.setOp;
    return op && pulse_.pa_operation_get_state(op) == PA_OPERATION_RUNNING;
}

// A level other than the device volume: put back while the guard holds (once only, for
// the next may be the user's), kept after that.
void PulseSink::takeLevel(const Lock& lock, const pa_cvolume& seen)
{
    const pa_cvolume ours = channelVolumes(pulse_, volume_);
    const bool same =
        seen.channels == ours.channels && seen.values[0] == ours.values[0] && seen.values[1] == ours.values[1];
    if (same || settingLevel(lock))
        return;
    disarmIfExpired(lock);
    LevelGuard& guard = shared_.level;
    if (guard.armed) {
        guard.armed = false;
        sendVolume(lock);
        return;
    }
    volume_ = levelOf(pulse_, seen);
    outside_ = volume_;
    outsideSeen_.store(true);
    wakeup_.wake();
}

std::optional<uint32_t> PulseSink::takeOutsideLevel()
{
    if (!outsideSeen_.load())
        return std::nullopt;
    const Lock lock(client_);
    outsideSeen_.store(false);
    return outside_;
}

// The stream started playing or ran dry: the last report no longer says so.
void PulseSink::playingChanged(pa_stream*, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    sink->shared_.timing.stale = true;
    sink->wakeup_.wake();
}

// The server asks for frames: the block filled ahead answers at once, from this thread,
// and the engine is woken to fill the next. A timing report that is due is asked for here
// too, where it goes out with the block rather than waking this thread once more.
void PulseSink::framesAsked(pa_stream*, size_t, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    const Lock held(sink->client_, std::adopt_lock);
    sink->sendBlock(held);
    sink->requestTiming(held);
    sink->wakeup_.wake();
}

void PulseSink::timingDone(pa_stream*, int success, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    Timing& timing = sink->shared_.timing;
    sink->pulse_.pa_operation_unref(timing.op);
    timing.op = nullptr;
    if (success) {
        timing.epoch = timing.askedEpoch;
        timing.flushEpoch = timing.askedFlushEpoch;
    }
    if (timing.wake || !success)
        sink->wakeup_.wake();
}

void PulseSink::drainDone(pa_stream*, int, void* self)
{
    auto* sink = static_cast<PulseSink*>(self);
    sink->pulse_.pa_operation_unref(sink->shared_.drainOp);
    sink->shared_.drainOp = nullptr;
    sink->shared_.drained = true;
    sink->wakeup_.wake();
}

bool PulseSink::isReady(const Lock& lock)
{
    if (!stream_ || shared_.state != PA_STREAM_READY)
        return false;
    // The level before the sound: a stream uncorked at once is heard at it.
    if (!volumeSent_) {
        sendVolume(lock);
        volumeSent_ = true;
    }
    if (corkSent_ != paused_) {
        pa_operation* op = pulse_.pa_stream_cork(stream_, paused_ ? 1 : 0, nullptr, nullptr);
        if (op)
            pulse_.pa_operation_unref(op);
        corkSent_ = paused_;
    }
    disarmIfExpired(lock);
    return true;
}

void PulseSink::sendVolume(const Lock&)
{
    const pa_cvolume cv = channelVolumes(pulse_, volume_);
    const uint32_t input = pulse_.pa_stream_get_index(stream_);
    pa_operation* op = pulse_.pa_context_set_sink_input_volume(client_.context(), input, &cv, nullptr, nullptr);
    if (!op)
        return;
    pa_operation*& last = shared_.level.setOp;
    if (last)
        pulse_.pa_operation_unref(last);
    last = op;
}

void PulseSink::requestTiming(const Lock&)
{
    Timing& timing = shared_.timing;
    if (timing.op)
        return;
    const bool current = !timing.stale && timing.epoch == epoch_ && timing.flushEpoch == flushEpoch_;
    if (current && Clock::now() - timing.asked < kTimingInterval)
        return;
    // A report after a change is news the engine waits for; a periodic one only corrects
    // the clock, and the next round takes it.
    timing.wake = !current;
    timing.stale = false;
    timing.askedEpoch = epoch_;
    timing.askedFlushEpoch = flushEpoch_;
    timing.asked = Clock::now();
    timing.op = pulse_.pa_stream_update_timing_info(stream_, timingDone, this);
}

bool PulseSink::failed()
{
    const Lock lock(client_);
    if (!stream_ || !PA_STREAM_IS_GOOD(shared_.state))
        return true;
    const auto now = Clock::now();
    if (shared_.state == PA_STREAM_CREATING && now - made_ > kServerDeadline)
        return true;
    return shared_.timing.op && now - shared_.timing.asked > kServerDeadline;
}

size_t PulseSink::askedFrames(const Lock&)
{
    const size_t bytes = pulse_.pa_stream_writable_size(stream_);
    return bytes == static_cast<size_t>(-1) ? 0 : bytes / pulse_.pa_frame_size(&spec_);
}

// What the server asks for now, and a block ahead of its next request.
size_t PulseSink::writableFrames()
{
    const Lock lock(client_);
    if (!isReady(lock) || pulse_.pa_stream_writable_size(stream_) == static_cast<size_t>(-1))
        return 0;
    const size_t wanted = askedFrames(lock) + aheadFrames_;
    const Block& block = shared_.block;
    const size_t held = block.data ? block.filled : 0;
    return wanted > held ? wanted - held : 0;
}

void PulseSink::write(const float* samples, size_t frames, StereoGain gain)
{
    const Lock lock(client_);
    if (!isReady(lock))
        return;
    Block& block = shared_.block;
    while (frames > 0) {
        if (!block.data && !beginBlock(lock))
            return;
        const size_t run = std::min(frames, block.frames - block.filled);
        copyWithGain(samples, block.data + 2 * block.filled, run, gain);
        block.filled += run;
        samples += 2 * run;
        frames -= run;
        if (block.filled == block.frames)
            sendBlock(lock);
    }
}

// A block of what the server asks for, if it asks; else one ahead of its next request (as
// large as the memory pool hands out at once).
bool PulseSink::beginBlock(const Lock& lock)
{
    const size_t asked = askedFrames(lock);
    void* data = nullptr;
    size_t bytes = asked > 0 ? asked * pulse_.pa_frame_size(&spec_) : static_cast<size_t>(-1);
    if (pulse_.pa_stream_begin_write(stream_, &data, &bytes) < 0 || !data)
        return false;
    Block& block = shared_.block;
    block.data = static_cast<float*>(data);
    block.frames = bytes / pulse_.pa_frame_size(&spec_);
    block.filled = 0;
    block.asked = asked > 0;
    if (block.frames == 0)
        dropBlock(lock);
    return block.data != nullptr;
}

void PulseSink::send()
{
    const Lock lock(client_);
    if (shared_.block.asked)
        sendBlock(lock);
}

void PulseSink::sendBlock(const Lock& lock)
{
    Block& block = shared_.block;
    if (!block.data)
        return;
    if (block.filled == 0) {
        dropBlock(lock);
        return;
    }
    // The block came from pa_stream_begin_write, so the library hands it on without a copy.
    pulse_.pa_stream_write(stream_, block.data, block.filled * pulse_.pa_frame_size(&spec_), nullptr, 0,
                           PA_SEEK_RELATIVE);
    block.data = nullptr;
    block.filled = 0;
    shared_.drained = false;
}

void PulseSink::dropBlock(const Lock&)
{
    Block& block = shared_.block;
    if (block.data)
        pulse_.pa_stream_cancel_write(stream_);
    block.data = nullptr;
    block.filled = 0;
}

void PulseSink::rewrite(const float* samples, size_t frames)
{
    const Lock lock(client_);
    if (!isReady(lock) || frames == 0)
        return;
    sendBlock(lock);
    // Back over the last frames and write them again; the server drops what it has
    // already played and rewinds its sink for the rest, and the write index ends where
    // it was.
    const size_t bytes = frames * pulse_.pa_frame_size(&spec_);
    pulse_.pa_stream_write(stream_, samples, bytes, nullptr, -static_cast<int64_t>(bytes), PA_SEEK_RELATIVE);
}

std::optional<double> PulseSink::delayFrames()
{
    const Lock lock(client_);
    if (!isReady(lock))
        return std::nullopt;
    requestTiming(lock);
    const Timing& timing = shared_.timing;
    if (timing.flushEpoch != flushEpoch_)
        return std::nullopt;
    const pa_timing_info* ti = pulse_.pa_stream_get_timing_info(stream_);
    if (!ti || ti->write_index_corrupt || ti->read_index_corrupt)
        return std::nullopt;
    // Frames still in the block being filled are not heard yet either.
    const Block& block = shared_.block;
    const int64_t queued = ti->write_index - ti->read_index
                           + static_cast<int64_t>((block.data ? block.filled : 0) * pulse_.pa_frame_size(&spec_));
    int64_t sinkUsec = static_cast<int64_t>(ti->sink_usec);
    // After an underrun the sink's latency no longer holds frames of ours.
    if (!ti->playing)
        sinkUsec -= static_cast<int64_t>(pulse_.pa_bytes_to_usec(ti->since_underrun, &spec_));
    const pa_usec_t queuedUsec = queued > 0 ? pulse_.pa_bytes_to_usec(static_cast<uint64_t>(queued), &spec_) : 0;
    double delayUsec = static_cast<double>(queuedUsec) + static_cast<double>(std::max<int64_t>(sinkUsec, 0));
    if (ti->playing && !paused_ && timing.epoch == epoch_)
        delayUsec -= static_cast<double>(std::min(pulse_.pa_timeval_age(&ti->timestamp), kMaxReportAge));
    return std::max(delayUsec, 0.0) * spec_.rate / 1e6;
}

bool PulseSink::running()
{
    const Lock lock(client_);
    const Timing& timing = shared_.timing;
    if (!isReady(lock) || paused_ || timing.epoch != epoch_ || timing.flushEpoch != flushEpoch_)
        return false;
    const pa_timing_info* ti = pulse_.pa_stream_get_timing_info(stream_);
    return ti && ti->playing;
}

void PulseSink::setPaused(bool paused)
{
    const Lock lock(client_);
    if (paused == paused_)
        return;
    paused_ = paused;
    ++epoch_;
    if (isReady(lock))
        requestTiming(lock);
}

void PulseSink::flush()
{
    const Lock lock(client_);
    cancel(lock, shared_.drainOp);
    shared_.drained = false;
    ++flushEpoch_;
    if (!isReady(lock))
        return;
    dropBlock(lock);
    pa_operation* op = pulse_.pa_stream_flush(stream_, nullptr, nullptr);
    if (op)
        pulse_.pa_operation_unref(op);
    // Ask again, after the flush: a report asked before it would describe dropped frames.
    cancel(lock, shared_.timing.op);
    requestTiming(lock);
}

void PulseSink::drain()
{
    const Lock lock(client_);
    if (!isReady(lock) || shared_.drainOp)
        return;
    sendBlock(lock);
    // A tail shorter than the prebuffer would never start on its own.
    pa_operation* op = pulse_.pa_stream_trigger(stream_, nullptr, nullptr);
    if (op)
        pulse_.pa_operation_unref(op);
    shared_.drained = false;
    shared_.drainOp = pulse_.pa_stream_drain(stream_, drainDone, this);
}

bool PulseSink::drained()
{
    const Lock lock(client_);
    return shared_.drained;
}

std::chrono::nanoseconds PulseSink::nextRoundWithin()
{
    const Lock lock(client_);
    // The server's requests, the stream's changes and the reports after a change wake the
    // engine, and the requests ask for the periodic reports. What is left are the
    // deadlines: a stream being made, or a report that does not come, means the server is
    // given up; a playing stream the server asks nothing of (it stopped) is still asked
    // for a report now and then. A corked stream with no report awaited has none.
    const auto now = Clock::now();
    const Timing& timing = shared_.timing;
    Clock::time_point due = timing.asked + 2 * kTimingInterval;
    if (shared_.state == PA_STREAM_CREATING)
        due = made_ + kServerDeadline;
    else if (timing.op)
        due = timing.asked + kServerDeadline;
    else if (paused_)
        return std::chrono::hours(1);
    return std::max<std::chrono::nanoseconds>(due - now, std::chrono::milliseconds(1));
}

void PulseSink::setVolume(uint32_t level)
{
    const Lock lock(client_);
    if (level == volume_)
        return;
    volume_ = level;
    volumeSent_ = false;
    isReady(lock);
}

void PulseSink::setMediaName(const std::string& name)
{
    const Lock lock(client_);
    if (!stream_ || name == mediaName_)
        return;
    mediaName_ = name;
    if (pa_operation* op = pulse_.pa_stream_set_name(stream_, mediaName_.c_str(), nullptr, nullptr))
        pulse_.pa_operation_unref(op);
}

}  // namespace engine
