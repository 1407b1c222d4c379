#pragma once

#include "Round.h"

// The built player driven from outside as a user would: started with nothing loaded
// (idle), the track opened through the "Open File" dialog and played, then paused with
// the pause box.
namespace bench {

Round playerRound(const Setup& setup);

}  // namespace bench
