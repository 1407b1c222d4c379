#pragma once

#include "playback/MediaControl.h"
#include "playback/PlaybackView.h"

namespace playback {

// Tick of `tm2`: the readout `txcu` shows the position in whole seconds, rounded down
// (12.7 s shows 12).
void elapsedReadout(const MediaControl& mp9, PlaybackView& view);

}  // namespace playback
