/*
 * Spawns the startup peer on the xcb platform and hands the live process to idleWindowRound, whose
 * result is returned unchanged.
 */
#include "PeerRounds.h"

#include "Spawned.h"

namespace bench {

namespace {

constexpr ThreadNaming kNaming{"UI", {}};
constexpr QSize kPeerWindow{386, 331};  // startup_peer's fixed size

}  // namespace

Round bareQtRound(const Setup& setup)
{
    const Spawned peer({STARTUP_PEER_BINARY}, {"QT_QPA_PLATFORM=xcb"});
    return idleWindowRound(setup, peer, kPeerWindow, kNaming, QStringLiteral("the bare Qt window"));
}

}  // namespace bench
