/*
 * Keeps mute as a click count: 1 while muted, back to 0 once the second click unmutes.
 */
#include "levels/Mute.h"

namespace levels {

void muteClick(PlayerState& state, playback::MediaControl& mp9)
{
    state.muteCount = state.muteCount + 1;
    if (state.muteCount == 1)
        mp9.putMute(true);
    if (state.muteCount == 2) {
        mp9.putMute(false);
        state.muteCount = 0;
    }
}

}  // namespace levels
