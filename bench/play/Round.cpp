#include "Round.h"

#include "QuietSink.h"
#include "Spawned.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

namespace bench {

namespace {

// An idle null sink renders in blocks of up to 2 s; it takes the reader's latency once
// the block under way is done.
constexpr int kSinkFollowsMs = 2500;

}  // namespace

void measureRecorded(const Setup& setup, pid_t pid, const ThreadNaming& naming, Round& round)
{
    // As the test session's own reader on its sink: 10 ms of latency, the samples discarded.
    Spawned reader({"parec", "-d", std::string(kQuietSink) + ".monitor", "--latency-msec=10", "--raw"});
    QTest::qWait(kSinkFollowsMs);
    if (!reader.running()) {
        round.notes << QStringLiteral("no reader on the sink's monitor");
        return;
    }
    measureState(setup, pid, naming, State::Recorded, round);
}

Round idleWindowRound(const Setup& setup, const Spawned& program, QSize size, const ThreadNaming& naming,
                      const QString& what)
{
    Round round;
    const pid_t pid = program.pid();
    if (pid <= 0 || !e2e::waitUntil([&] { return setup.x.viewableWindowOf(pid, size) != 0; }, 10000, 50)) {
        round.notes << what + QStringLiteral(" did not show within 10 s");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, naming, State::Idle, round);
    return round;
}

}  // namespace bench
