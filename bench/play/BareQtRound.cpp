/*
 * Starts the small Qt program on the X display, waits until its window is viewable and measures it
 * once, idle. The Spawned object owns the process, so the measurement has to happen while it is in
 * scope.
 */
#include "PeerRounds.h"

#include "Spawned.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

namespace bench {

namespace {

constexpr ThreadNaming kNaming{"UI", {}};
constexpr QSize kPeerWindow{386, 331};  // startup_peer's fixed size

}  // namespace

Round bareQtRound(const Setup& setup)
{
    Round round;
    Spawned peer({STARTUP_PEER_BINARY}, {"QT_QPA_PLATFORM=xcb"});
    const pid_t pid = peer.pid();
    if (pid <= 0 || !e2e::waitUntil([&] { return setup.x.viewableWindowOf(pid, kPeerWindow) != 0; }, 10000, 50)) {
        round.notes << QStringLiteral("the bare Qt window did not show within 10 s");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Idle, round);
    return round;
}

}  // namespace bench
