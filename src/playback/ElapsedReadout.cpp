/*
 * Formats the whole seconds of a position and hands the text to the view.
 */
#include "playback/ElapsedReadout.h"

#include "numbers/Numbers.h"

namespace playback {

void showElapsedSeconds(double position, PlaybackView& view)
{
    view.showElapsed(numbers::numberText(numbers::wholePart(position)));
}

}  // namespace playback
