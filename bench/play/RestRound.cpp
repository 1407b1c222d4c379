/*
 * Takes the idle figures with the benchmark's own PID as the subject, so nothing has to be
 * started.
 */
#include "PeerRounds.h"

#include <unistd.h>

namespace bench {

Round restRound(const Setup& setup)
{
    Round round;
    measureState(setup, getpid(), ThreadNaming{"bench", {}}, State::Idle, round);
    return round;
}

}  // namespace bench
