#pragma once

namespace platform {

// Where CORVANTA_PAINT_LOG names a file, every paint event of the program's widgets is
// written there as one line, as it is delivered:
//
//     <ms since the log started> <window> <widget> <x> <y> <w> <h> <area>
//
// Window and widget are each named by their object name, or by their class where that is
// empty; x, y, w and h bound the painted region in window pixels (logical), and area is the
// number of those pixels the region covers. The variable is read once, at the first call;
// without it nothing is installed, so painting costs nothing more.
void logPaintsWhereAsked();

}  // namespace platform
