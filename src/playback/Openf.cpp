/*
 * Carries a path from the view's dialog through the player state to the media control, then stops
 * it.
 */
#include "playback/Openf.h"

namespace playback {

bool openf(PlayerState& state, MediaControl& mp9, PlaybackView& view)
{
    const std::optional<QString> path = view.chooseFile();
    if (!path)
        return false;
    state.fileName = *path;
    mp9.putFileName(state.fileName);
    mp9.stop();
    return true;
}

}  // namespace playback
