#pragma once

namespace platform {

// The platform's shortest timer period: an interval below it ticks at it, as the original
// platform's 1 ms timers did, so such timers cost nothing measurable.
inline constexpr int kTimerFloorMs = 15;

}  // namespace platform
