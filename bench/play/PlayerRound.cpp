/*
 * Drives the player from outside, through its window and mouse clicks, and measures it in each
 * state it is brought to. A step that fails adds a note and returns the round early, keeping the
 * figures taken so far. Playing counts as reached only when the sound server lists a stream of the
 * process.
 */
#include "PlayerRound.h"

#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Readouts.h"
#include "SinkInputs.h"
#include "Wait.h"

#include <QTest>

#include <array>

namespace bench {

namespace {

namespace g = e2e::geometry;

// The engine's worker thread carries the process's name; libpulse names its loop thread.
constexpr std::array kThreads{ThreadName{"corvanta", "engine"}, ThreadName{"threaded-ml", "libpulse"}};
// The main thread also has the process's name, but it is recognised by its id first, so it becomes
// "UI" and not "engine".
constexpr ThreadNaming kNaming{"UI", kThreads};

bool soundStreamOf(qint64 pid)
{
    return e2e::waitUntil([&] { return !e2e::sinkInputsOf(pid).isEmpty(); }, 5000, 100);
}

}  // namespace

Round playerRound(const Setup& setup, const QString& binary)
{
    Round round;
    e2e::Player player(setup.x);
    if (!binary.isEmpty())
        player.setProgram(binary);
    if (!player.start()) {
        round.notes << QStringLiteral("the player showed no window within 10 s");
        return round;
    }
    const pid_t pid = pid_t(player.pid());
    // Mapped comes before the first paint; the readout's 0 on the screen says it is painted.
    e2e::waitUntil([&] { return e2e::readouts::elapsed(player.shot()) == std::optional<int>(0); }, 3000, 100);
    // The wait above gives up after 3 s and the round goes on either way.
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Idle, round);

    // The steps run in order and stop at the first failure: there is no click on play unless the
    // file was opened, and no wait for sound unless the click worked.
    if (!e2e::openDialog::openFile(player, setup.track) || !player.click(g::kPlay) || !soundStreamOf(pid)) {
        round.notes << QStringLiteral("opening and playing the track did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Playing, round);

    player.click(g::kPause);
    QTest::qWait(kSettleMs);
    // Read before the measurement and compared with a reading after it, so the whole measured
    // stretch tests that the time stands still. An unreadable display also gives the note.
    const std::optional<int> pausedAt = e2e::readouts::elapsed(player.shot());
    measureState(setup, pid, kNaming, State::Paused, round);
    if (!pausedAt || e2e::readouts::elapsed(player.shot()) != pausedAt)
        round.notes << QStringLiteral("the elapsed readout was not still while paused");

    setup.x.requestClose(player.window());
    player.waitForExit(5000);  // the Player ends what is left
    return round;
}

Round commandLineRound(const Setup& setup, const QString& binary)
{
    Round round;
    e2e::Player player(setup.x);
    if (!binary.isEmpty())
        player.setProgram(binary);
    player.setArguments({setup.track});
    // Nothing is clicked here: the stream has to appear from the argument alone.
    if (!player.start() || !soundStreamOf(pid_t(player.pid()))) {
        round.notes << QStringLiteral("the track on the command line did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid_t(player.pid()), kNaming, State::Playing, round);
    setup.x.requestClose(player.window());
    player.waitForExit(5000);
    return round;
}

}  // namespace bench
