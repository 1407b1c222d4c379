/*
 * Starts mpg123 on the track, waits for its stream at the sound server, then takes the playing
 * figures, first with measureState and then with measureRecorded.
 */
#include "PeerRounds.h"

#include "SinkInputs.h"
#include "Spawned.h"
#include "Wait.h"

#include <QTest>

#include <array>

namespace bench {

namespace {

constexpr std::array kThreads{ThreadName{"threaded-ml", "libpulse"}};
constexpr ThreadNaming kNaming{"main", kThreads};

}  // namespace

Round mpg123Round(const Setup& setup)
{
    Round round;
    Spawned mpg123({"mpg123", "-q", "-o", "pulse", setup.track.toStdString()});
    const pid_t pid = mpg123.pid();
    // Without a stream within 5 s the round goes back with a note and no figures.
    if (pid <= 0 || !e2e::waitUntil([&] { return !e2e::sinkInputsOf(pid).isEmpty(); }, 5000, 100)) {
        round.notes << QStringLiteral("mpg123 did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Playing, round);
    measureRecorded(setup, pid, kNaming, round);
    return round;
}

}  // namespace bench
