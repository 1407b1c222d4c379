#pragma once

#include "playback/PlaybackView.h"

namespace playback {

// The title's step per tick of the title timer (every 60 ms), in twips: about 56 pixels a
// second.
inline constexpr float kTitleStep = 50;
inline constexpr int kTitleTickMs = 60;

// The title's left after `ticks` ticks from `left`, for a title `width` wide in a box
// `boxWidth` wide (twips): each tick moves it 50 twips left; once its left edge is below
// minus its width (strictly: its right edge has left the box), the same tick puts it at the
// box's right edge. A title hidden for hours comes back where the ticks would have put it.
float titleLeftAfter(float left, long ticks, float width, float boxWidth);

// Tick of the title timer: the title moves by one tick of the rule.
void scrollTitle(PlaybackView& view);
// The title moved by `ticks` ticks at once: those its timer missed while it was held.
void catchUpTitle(PlaybackView& view, long ticks);

}  // namespace playback
