#include "Round.h"

#include "Recorder.h"

#include <QTest>

namespace bench {

void measureRecorded(const Setup& setup, pid_t pid, const ThreadNaming& naming, Round& round)
{
    e2e::Recorder recorder;
    if (!recorder.start()) {
        round.notes << QStringLiteral("no recorder on the sink's monitor");
        return;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, naming, State::Recorded, round);
}

}  // namespace bench
