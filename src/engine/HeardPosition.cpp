/*
 * Turns frames written less the sink's delay into seconds heard, and publishes them with the end
 * of the written sound as limit.
 */
#include "engine/HeardPosition.h"

#include "engine/output/Sink.h"

#include <algorithm>

namespace engine {

void HeardPosition::startAt(int64_t frame)
{
    start_ = frame;
    written_ = 0;
    ++segment_;
}

double HeardPosition::heard(Sink& sink) const
{
    const double written = static_cast<double>(written_);
    // An unknown delay counts as all that was written. At 44100 Hz, start 44100, written 22050 and
    // delay 11025 give 1.25 s.
    const double delay = sink.delayFrames().value_or(written);
    return seconds(start_) + std::clamp(written - delay, 0.0, written) / (rate_ > 0 ? rate_ : 1);
}

void HeardPosition::publish(PositionReport& report, PlayState state, Sink* sink, Clock::time_point now)
{
    if (state == PlayState::NoFile || !sink || rate_ <= 0) {
        report.publish(0.0, false, 0.0, now);
        return;
    }
    if (state == PlayState::Paused) {
        report.publish(held_, false, held_, now);
        return;
    }
    double heardNow = heard(*sink);
    const double limit = seconds(end());
    const bool playing = state == PlayState::Playing;
    // The last report is a floor only within its own segment, so a seek can still move the
    // position back.
    if (playing && publishedSegment_ == segment_)
        heardNow = std::max(heardNow, std::min(report.read(now), limit));
    report.publish(heardNow, playing && sink->running(), limit, now);
    publishedSegment_ = segment_;
}

}  // namespace engine
