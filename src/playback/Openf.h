#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"
#include "playback/PlaybackView.h"

namespace playback {

// The open-file dialog; then, in this order, fileName <- the chosen path, the engine's
// file name (1026) <- the same path, unchanged, and engine stop (2003). A cancelled
// dialog changes nothing at all: false.
bool openf(PlayerState& state, MediaControl& mp9, PlaybackView& view);

}  // namespace playback
