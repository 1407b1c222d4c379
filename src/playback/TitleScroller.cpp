#include "playback/TitleScroller.h"

namespace playback {

void scrollTitle(PlaybackView& view)
{
    const float left = view.titleLeft() - kTitleStep;
    view.setTitleLeft(left);
    if (left < -view.titleWidth())
        view.setTitleLeft(view.titleBoxWidth());
}

}  // namespace playback
