/*
 * Maps a playback position to the knob's left edge and places the knob there.
 */
#include "playback/KnobFollow.h"

#include "playback/KnobTrack.h"

#include <cmath>

namespace playback {

std::optional<double> followedKnobLeft(double position, double duration)
{
    // Written as a negation so that a NaN duration also gives none.
    if (!(duration > 0))
        return std::nullopt;
    if (!(position > 0))
        return kKnobStart;
    const double playedPercent = position / duration * 100;
    // 30 s of 120 s is 25 percent: 155 * 25 = 3875, / 100 = 38.75, so the edge stands at 168.75.
    return kKnobStart + std::floor(kKnobTravel * playedPercent) / 100;
}

void placeKnob(double position, double duration, PlaybackView& view)
{
    if (const std::optional<double> left = followedKnobLeft(position, duration))
        view.setKnobLeft(static_cast<float>(*left));
}

}  // namespace playback
