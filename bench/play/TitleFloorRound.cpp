#include "PeerRounds.h"

#include "Geometry.h"
#include "Spawned.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

namespace bench {

namespace {

constexpr ThreadNaming kNaming{"main", {}};

}  // namespace

Round titleFloorRound(const Setup& setup)
{
    Round round;
    Spawned floor({TITLE_FLOOR_BINARY});
    const pid_t pid = floor.pid();
    if (pid <= 0
        || !e2e::waitUntil([&] { return setup.x.viewableWindowOf(pid, e2e::geometry::kWindow) != 0; }, 10000, 50)) {
        round.notes << QStringLiteral("the title floor's window did not show within 10 s");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Idle, round);
    return round;
}

}  // namespace bench
