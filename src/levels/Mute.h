#pragma once

#include "player/PlayerState.h"
#include "playback/MediaControl.h"

namespace levels {

// Click of `Command1` ("Mute"): the first click mutes the engine, the next unmutes it
// (muteCount back to 0), and so on.
void muteClick(PlayerState& state, playback::MediaControl& mp9);

}  // namespace levels
