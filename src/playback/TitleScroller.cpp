#include "playback/TitleScroller.h"

namespace playback {

void scrollTitle(PlaybackView& view)
{
    // One move a tick, straight to where the title ends up.
    const float left = view.titleLeft() - kTitleStep;
    view.setTitleLeft(left < -view.titleWidth() ? view.titleBoxWidth() : left);
}

}  // namespace playback
