#pragma once

#include "playback/PlaybackView.h"

namespace playback {

// The readout shows a position already read in whole seconds, rounded down (12.7 s
// shows 12).
void showElapsedSeconds(double position, PlaybackView& view);

}  // namespace playback
