#pragma once

#include "media/MediaControl.h"
#include "playback/PlaybackView.h"

namespace playback {

// Tick of the elapsed readout's timer: the readout shows the position in whole seconds,
// rounded down (12.7 s shows 12).
void updateElapsedReadout(const media::MediaControl& media, PlaybackView& view);

// The same for a position already read.
void showElapsedSeconds(double position, PlaybackView& view);

}  // namespace playback
