/*
 * Starts the title floor program and lets idleWindowRound() measure it idle; the Spawned ends it
 * on return.
 */
#include "PeerRounds.h"

#include "Geometry.h"
#include "Spawned.h"

namespace bench {

namespace {

constexpr ThreadNaming kNaming{"main", {}};

}  // namespace

Round titleFloorRound(const Setup& setup)
{
    const Spawned floor({TITLE_FLOOR_BINARY});
    return idleWindowRound(setup, floor, e2e::geometry::kWindow, kNaming, QStringLiteral("the title floor's window"));
}

}  // namespace bench
