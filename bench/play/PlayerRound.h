#pragma once

#include "Round.h"

// The built player driven from outside as a user would. `binary`: the player to run;
// empty for the one built with the benchmark.
namespace bench {

// Started with nothing loaded (idle), the track opened through the "Open File" dialog
// and played (also with a reader on the sink's monitor), then paused with the pause
// box, then stopped with the stop button.
Round playerRound(const Setup& setup, const QString& binary = {});

// Started with the track on its command line, as a file manager's "Open with" does: it
// plays at once; then hidden to the tray, still playing. The dialog's code and memory
// never come in.
Round commandLineRound(const Setup& setup, const QString& binary = {});

// Started with nothing loaded and hidden to the tray at once (HiddenIdle).
Round hiddenRound(const Setup& setup, const QString& binary = {});

}  // namespace bench
