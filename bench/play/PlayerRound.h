#pragma once

#include "Round.h"

// The built player driven from outside as a user would: started with nothing loaded
// (idle), the track opened through the "Open File" dialog and played, then paused with
// the pause box.
namespace bench {

// `binary`: the player to run; empty for the one built with the benchmark.
Round playerRound(const Setup& setup, const QString& binary = {});

}  // namespace bench
