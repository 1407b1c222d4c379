#include "playback/KnobFollow.h"

#include "playback/KnobTrack.h"

#include <cmath>

namespace playback {

void knobFollow(PlayerState& state, const MediaControl& mp9, PlaybackView& view)
{
    if (!(mp9.position() > 0))
        return;
    const double duration = mp9.duration();
    const double position = mp9.position();
    if (!(duration > 0))
        return;
    state.playedPercent = position / duration * 100;
    state.knobOffset = std::floor(kKnobTravel * state.playedPercent) / 100;
    view.setKnobLeft(static_cast<float>(kKnobStart + state.knobOffset));
}

}  // namespace playback
