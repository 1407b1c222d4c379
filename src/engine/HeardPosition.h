#pragma once

#include "engine/PlayState.h"
#include "engine/PositionReport.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Sink;

// Where the listener is in the file, as the engine's thread works it out for every sink.
//
// A segment starts wherever the decoder landed (an open, a seek, a stop, the end of the
// file, a new sink) and counts the frames written to the sink since; the heard position
// is the segment's start plus what was written less what the sink has not played yet. It
// is published to a PositionReport, from which readers extrapolate with the clock up to
// the end of what was written. Paused, it holds the position heard at the pause.
class HeardPosition {
public:
    using Clock = PositionReport::Clock;

    void setRate(long rate) { rate_ = rate; }
    long rate() const { return rate_; }

    // A new segment from `frame`, where the decoder landed.
    void startAt(int64_t frame);
    void wrote(size_t frames) { written_ += static_cast<int64_t>(frames); }
    int64_t start() const { return start_; }
    int64_t written() const { return written_; }
    int64_t end() const { return start_ + written_; }
    double seconds(int64_t frame) const { return rate_ > 0 ? static_cast<double>(frame) / rate_ : 0.0; }

    // Paused: the position stays at `seconds` until the next publish in another state.
    void hold(double seconds) { held_ = seconds; }
    double held() const { return held_; }

    // What the listener has heard of the segment, by the sink's delay: nothing of what
    // was written while the sink does not know its delay yet.
    double heard(Sink& sink) const;

    // Publishes the position for the state the engine is in. Within one segment it never
    // steps back while playing (a new report of the sink's delay may say a little less
    // than the clock did).
    void publish(PositionReport& report, PlayState state, Sink* sink, Clock::time_point now = Clock::now());

private:
    long rate_ = 0;
    int64_t start_ = 0;
    int64_t written_ = 0;
    unsigned segment_ = 0;  // counts the segments
    unsigned publishedSegment_ = ~0u;
    double held_ = 0;
};

}  // namespace engine
