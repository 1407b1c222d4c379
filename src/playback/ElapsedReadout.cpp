#include "playback/ElapsedReadout.h"

#include "numbers/Numbers.h"

namespace playback {

void updateElapsedReadout(const media::MediaControl& media, PlaybackView& view)
{
    showElapsedSeconds(media.position(), view);
}

void showElapsedSeconds(double position, PlaybackView& view)
{
    view.showElapsed(numbers::numberText(numbers::wholePart(position)));
}

}  // namespace playback
