#include "playback/ElapsedReadout.h"

#include "platform/Numbers.h"

namespace playback {

void elapsedReadout(const MediaControl& mp9, PlaybackView& view)
{
    view.setReadout(numbers::numberText(numbers::wholePart(mp9.position())));
}

}  // namespace playback
