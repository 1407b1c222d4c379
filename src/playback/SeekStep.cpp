/*
 * Adds a signed step to a position and clamps the sum.
 */
#include "playback/SeekStep.h"

#include <algorithm>

namespace playback {

double steppedPosition(double position, double duration, double step)
{
    // The inner max keeps the bounds in order, as std::clamp requires.
    return std::clamp(position + step, 0.0, std::max(duration, 0.0));
}

}  // namespace playback
