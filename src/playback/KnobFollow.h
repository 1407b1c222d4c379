#pragma once

#include "playback/PlaybackView.h"

#include <optional>

namespace playback {

// Where the knob's left edge stands for a position: 130 + ⌊155 × played percent⌋ ÷ 100, so
// it moves in steps of 0.01 pixel; at the start (130) for a position not above 0 (stopped,
// a file just opened, the end of a file that rewinds), so the knob shows what the elapsed
// readout shows. None while the duration is not above 0 (the knob then stays where it is).
std::optional<double> followedKnobLeft(double position, double duration);

// Puts the knob where followedKnobLeft places it for a position and duration already
// read; leaves it where it is where that gives none.
void placeKnob(double position, double duration, PlaybackView& view);

}  // namespace playback
