#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"
#include "playback/PlaybackView.h"

namespace playback {

// Dragging the knob `ipos` seeks. x is the pointer's distance in pixels from the knob's
// left edge, as the knob reports it (negative left of it while it is held).

// Any button down on the knob: held, the grip point noted, the follow timer `tm3` off.
void knobPress(PlayerState& state, PlaybackView& view, double x);

// Pointer move on the knob: while it is held, the knob follows the pointer one to one
// from its grip point, held between 130 and 285 (and free to come back from either end),
// and the engine seeks to duration × (left − 130) ÷ 155, held to [0, duration]. That is
// the position at which the follow rule puts the knob where it was dropped.
void knobMove(PlayerState& state, MediaControl& mp9, PlaybackView& view, double x);

// Any button up on the knob: let go, `tm3` on again.
void knobRelease(PlayerState& state, PlaybackView& view);

}  // namespace playback
