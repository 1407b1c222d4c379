#pragma once

#include "player/PlayerState.h"

#include <QString>

namespace playback {

struct DurationTexts {
    QString lbtime;  // minutes ":" two-digit seconds " min.", e.g. "3:06 min."
    QString lbdur;   // whole seconds, e.g. "186"
};

// The duration texts of a file of `duration` seconds, computing durTotal, durMinutes,
// durSeconds, durFraction and durSecText on the way. The duration is rounded to whole
// seconds halves to even first (150.5 s reads 2:30 min.); a duration that is not a finite
// number counts as 0.
DurationTexts durationTexts(PlayerState& state, double duration);

}  // namespace playback
