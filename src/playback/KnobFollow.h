#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"
#include "playback/PlaybackView.h"

namespace playback {

// Tick of `tm3`: the knob follows the playing position. playedPercent <- position ÷
// duration × 100; knobOffset <- ⌊155 × playedPercent⌋ ÷ 100, so it moves in steps of
// 0.01 pixel; knob left <- 130 + knobOffset. Nothing while the position is not above 0,
// nor while the duration is not (the knob stays where it is).
void knobFollow(PlayerState& state, const MediaControl& mp9, PlaybackView& view);

}  // namespace playback
