#pragma once

#include "playback/PlaybackView.h"

namespace playback {

// The duration texts of a file of `duration` seconds. The duration is rounded to whole
// seconds halves to even first (150.5 s reads 2:30 min.); a duration that is not a finite
// number counts as 0.
DurationTexts durationTexts(double duration);

}  // namespace playback
