#include "Round.h"

#include "QuietSink.h"
#include "Spawned.h"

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

}  // namespace bench
