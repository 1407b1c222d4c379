#include "playback/KnobDrag.h"

#include "playback/KnobTrack.h"

#include <algorithm>

namespace playback {

void knobPress(PlayerState& state, PlaybackView& view, double x)
{
    state.knobHeld = int16_t{1};
    state.grabX = static_cast<float>(x);
    view.setKnobTimerEnabled(false);
}

void knobMove(PlayerState& state, MediaControl& mp9, PlaybackView& view, double x)
{
    if (state.knobHeld != 1)
        return;
    // The pointer is at knobLeft() + x in the window; the knob keeps it at grabX.
    const float left = std::clamp(static_cast<float>(view.knobLeft() + x - state.grabX),
                                  kKnobStart, kKnobEnd);
    view.setKnobLeft(left);
    const double duration = std::max(mp9.duration(), 0.0);
    const double target = duration * (left - kKnobStart) / kKnobTravel;
    mp9.putPosition(std::clamp(target, 0.0, duration));
}

void knobRelease(PlayerState& state, PlaybackView& view)
{
    state.knobHeld = int16_t{0};
    view.setKnobTimerEnabled(true);
}

}  // namespace playback
