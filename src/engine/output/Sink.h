#pragma once

#include "engine/output/SinkKind.h"
#include "engine/output/StereoGain.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Where decoded frames go: interleaved float stereo at one rate, fixed when the sink is
// made. Called from the engine's thread only. No call blocks: a sink that is not ready
// yet takes no frames.
class Sink {
public:
    virtual ~Sink() = default;

    virtual SinkKind kind() const = 0;

    // True once the sink can play no more (its server went away or hung); the engine
    // then replaces it.
    virtual bool failed() = 0;

    // Frames that write() takes now.
    virtual size_t writableFrames() = 0;

    // Appends frames after those written before, the gain applied as they are copied into
    // the sink's own memory (a sink that hears nothing copies nothing); at most
    // writableFrames() of them. They may wait there, counted as not yet heard, until send()
    // or a call that plays, rewrites or drains them.
    virtual void write(const float* samples, size_t frames, StereoGain gain) = 0;

    // Hands what write() took since the last send on to be heard, as one block.
    virtual void send() {}

    // Replaces the last `frames` frames written; those already heard stay as they were.
    virtual void rewrite(const float* samples, size_t frames) = 0;

    // Frames written and not yet heard, as of now; nothing while that is not known (right
    // after the sink was made or flushed, before the server has reported).
    virtual std::optional<double> delayFrames() = 0;

    // Whether the frames written are being heard now, so that the heard position advances
    // with the clock.
    virtual bool running() = 0;

    // Halts or resumes the sound at once; what is queued stays.
    virtual void setPaused(bool paused) = 0;

    // Drops every frame not yet heard. Called while paused.
    virtual void flush() = 0;

    // No frames follow until the next flush: play out all that is queued.
    virtual void drain() = 0;

    // After drain(): every frame written has been played out.
    virtual bool drained() = 0;

    // How long the engine may sleep, when nothing wakes it, before the sink needs another
    // round (to take more frames, or to look at its server); asked while playing, and of a
    // sound-server sink while paused too. A sink whose server asks for frames wakes the
    // engine itself, so this is only its own deadline.
    virtual std::chrono::nanoseconds nextRoundWithin() = 0;

    // The device volume (see DeviceVolume.h).
    virtual void setVolume(uint32_t level) = 0;

    // A level given to the stream from elsewhere (the desktop's mixer) since the last call,
    // which the sink now keeps as its device volume; none for a sink that has no mixer.
    virtual std::optional<uint32_t> takeOutsideLevel() { return std::nullopt; }

    // The name the sound server shows for what plays (the track's title); a sink without
    // names ignores it.
    virtual void setMediaName(const std::string&) {}
};

}  // namespace engine
