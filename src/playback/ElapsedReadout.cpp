#include "playback/ElapsedReadout.h"

#include "platform/Numbers.h"

namespace playback {

void updateElapsedReadout(const media::MediaControl& media, PlaybackView& view)
{
    view.showElapsed(numbers::numberText(numbers::wholePart(media.position())));
}

}  // namespace playback
