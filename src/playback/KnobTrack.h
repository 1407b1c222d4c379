#pragma once

namespace playback {

// The knob's track, in window pixels of the knob's left edge: 130 at the start of the
// file, 130 + 155 at its end. Play and Stop put the knob at the start.
inline constexpr float kKnobStart = 130;
inline constexpr float kKnobTravel = 155;
inline constexpr float kKnobEnd = kKnobStart + kKnobTravel;

}  // namespace playback
