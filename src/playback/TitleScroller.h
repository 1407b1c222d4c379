#pragma once

#include "playback/PlaybackView.h"

namespace playback {

// The title's step per tick of the title timer (every 60 ms), in twips: about 56 pixels a
// second.
inline constexpr float kTitleStep = 50;

// Tick of the title timer: the title moves 50 twips left; once its left edge is below
// minus its width (strictly: its right edge has left the box), the same tick puts it at the
// title box's right edge.
void scrollTitle(PlaybackView& view);

}  // namespace playback
