#include "playback/FollowTicks.h"

#include "playback/ElapsedReadout.h"
#include "playback/KnobFollow.h"
#include "playback/KnobTrack.h"

#include "numbers/TimerFloor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace playback {
namespace {

constexpr double kLongestWaitMs = 3600 * 1000.0;  // a plan never reaches further than an hour
constexpr double kStepsPerPixel = 100;            // the follow rule moves the knob in 0.01 px
constexpr double kStepsPerFile = kKnobTravel * kStepsPerPixel;
constexpr int kRoundingSteps = 8;  // representable positions the formula may miss by

// The pixel the knob's left edge is drawn on for a position; as the window places it.
long knobPixel(double position, double duration)
{
    return std::lround(static_cast<float>(followedKnobLeft(position, duration).value_or(kKnobStart)));
}

// The first position on a pixel past `pixel`, from one near it: the follow rule rounds,
// so the arithmetic answer may lie a representable step or two off.
double firstPositionPast(long pixel, double near, double duration)
{
    const double up = std::numeric_limits<double>::infinity();
    for (int i = 0; i < kRoundingSteps && knobPixel(near, duration) <= pixel; ++i)
        near = std::nextafter(near, up);
    for (int i = 0; i < kRoundingSteps && knobPixel(std::nextafter(near, -up), duration) > pixel; ++i)
        near = std::nextafter(near, -up);
    return near;
}

}  // namespace

double nextReadoutChange(double position)
{
    return std::floor(position) + 1;
}

std::optional<double> nextKnobChange(double position, double duration)
{
    const std::optional<double> left = followedKnobLeft(position, duration);
    if (!left)
        return std::nullopt;
    // The edge is drawn on the next pixel from half a pixel past the one it is on.
    const long pixel = std::lround(static_cast<float>(*left));
    const double nextHalf = double(pixel) + 0.5;
    if (nextHalf > kKnobEnd)
        return std::nullopt;
    const double steps = std::round((nextHalf - kKnobStart) * kStepsPerPixel);
    return firstPositionPast(pixel, steps * duration / kStepsPerFile, duration);
}

std::optional<int> FollowTicks::next(double position, double duration, std::optional<double> changeAt, bool playing)
{
    const bool stands = lastPosition_ == position;
    lastPosition_ = position;
    lastPlaying_ = playing;
    if (!playing || !changeAt)
        return std::nullopt;
    if (stands)
        return platform::kTimerFloorMs;
    const double target = duration > position ? std::min(*changeAt, duration) : *changeAt;
    const double ms = std::ceil((target - position) * 1000);
    if (std::isnan(ms))
        return platform::kTimerFloorMs;
    return int(std::clamp(ms, 1.0, kLongestWaitMs));
}

bool FollowTicks::overtaken(double position, bool playing) const
{
    return playing != lastPlaying_ || (lastPosition_ && position < *lastPosition_);
}

void elapsedTick(const media::MediaControl& media, PlaybackView& view, FollowTicks& ticks)
{
    const double position = media.position();
    showElapsedSeconds(position, view);
    view.setNextElapsedTick(ticks.next(position, media.duration(), nextReadoutChange(position), media.playing()));
}

void knobTick(const media::MediaControl& media, PlaybackView& view, FollowTicks& ticks)
{
    const double position = media.position();
    const double duration = media.duration();
    placeKnob(position, duration, view);
    view.setNextKnobTick(ticks.next(position, duration, nextKnobChange(position, duration), media.playing()));
}

void lookAtFollowers(const media::MediaControl& media, PlaybackView& view, const Followers& followers)
{
    const double position = media.position();
    const bool playing = media.playing();
    if (followers.readout.overtaken(position, playing) || followers.knob.overtaken(position, playing))
        view.wakeFollowers();
}

}  // namespace playback
