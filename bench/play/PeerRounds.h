#pragma once

#include "Round.h"

// The peers measured beside the player in the same run, each in its own file.
namespace bench {

// `mpg123 -o pulse FILE`: the command-line floor, playing only (with and without a
// recorder on the sink's monitor).
Round mpg123Round(const Setup& setup);

// The minimal frameless Qt window of bench/startup: the floor of a Qt Widgets program, idle.
Round bareQtRound(const Setup& setup);

// bench/floor's title_floor: a window of the player's size whose only work is a strip of
// the title's size scrolled by the X server at the title's rate; the floor of the idle
// player on X11.
Round titleFloorRound(const Setup& setup);

// Nothing started: the session's X and sound servers at rest over the same stretch (the
// process measured is the benchmark itself, asleep), the floor under every column.
Round restRound(const Setup& setup);

}  // namespace bench
