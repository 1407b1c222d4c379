#pragma once

namespace playback {

// How far one seek step of the keyboard moves the position, in seconds.
inline constexpr double kSeekStep = 5.0;

// Where a step of `step` seconds from `position` lands (back for a negative step), held
// to the file: never before 0, never past `duration`. Seconds throughout.
double steppedPosition(double position, double duration, double step);

}  // namespace playback
