/*
 * Drives the player through its window by clicks and takes figures in the states this brings it
 * to. Each round starts a process of its own: one goes through idle, playing, paused and stopped,
 * one plays a track given as an argument and then hides, one hides with no track. A settling wait
 * stands between a click and the measurement after it. A failed start or a missing stream adds a
 * note and ends the round with the figures so far.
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

// The engine's worker and file reader threads carry the process's name; the title's
// scroller and libpulse's loop thread have names of their own.
constexpr std::array kThreads{ThreadName{"corvanta", "engine"}, ThreadName{"title scroll", "title"},
                              ThreadName{"threaded-ml", "libpulse"}};
constexpr ThreadNaming kNaming{"UI", kThreads};

// The stream may turn up some time after playback is asked for, so this polls every 100 ms for up
// to 5 s.
bool soundStreamOf(qint64 pid)
{
    return e2e::waitUntil([&] { return !e2e::sinkInputsOf(pid).isEmpty(); }, 5000, 100);
}

// The hide button "-": the window goes to the tray. False when it stays mapped.
bool hideToTray(e2e::Player& player)
{
    return player.click(g::kHide)
           && e2e::waitUntil([&] { return player.mapState() == e2e::MapState::Unmapped; }, 2000, 50);
}

bool startShown(e2e::Player& player, const QString& binary, Round& round)
{
    // An empty path leaves the Player's own choice of program in place.
    if (!binary.isEmpty())
        player.setProgram(binary);
    if (player.start())
        return true;
    round.notes << QStringLiteral("the player showed no window within 10 s");
    return false;
}

}  // namespace

Round playerRound(const Setup& setup, const QString& binary)
{
    Round round;
    e2e::Player player(setup.x);
    if (!startShown(player, binary, round))
        return round;
    const pid_t pid = pid_t(player.pid());
    // Mapped comes before the first paint; the readout's 0 on the screen says it is painted.
    e2e::waitUntil([&] { return e2e::readouts::elapsed(player.shot()) == std::optional<int>(0); }, 3000, 100);
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Idle, round);

    // The operands run left to right: play is clicked only once the file is open, and the wait for
    // the stream begins after the click. On failure the idle figures are kept.
    if (!e2e::openDialog::openFile(player, setup.track) || !player.click(g::kPlay) || !soundStreamOf(pid)) {
        round.notes << QStringLiteral("opening and playing the track did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Playing, round);
    measureRecorded(setup, pid, kNaming, round);

    player.click(g::kPause);
    QTest::qWait(kSettleMs);
    // Read before and after the measured stretch: 12 both times passes, while 12 then 13, or a
    // first readout that cannot be read, adds the note.
    const std::optional<int> pausedAt = e2e::readouts::elapsed(player.shot());
    measureState(setup, pid, kNaming, State::Paused, round);
    if (!pausedAt || e2e::readouts::elapsed(player.shot()) != pausedAt)
        round.notes << QStringLiteral("the elapsed readout was not still while paused");

    player.click(g::kStop);
    QTest::qWait(kSettleMs);
    measureState(setup, pid, kNaming, State::Stopped, round);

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
    // The pid is asked for only after a successful start, since || stops at the first failure.
    if (!player.start() || !soundStreamOf(pid_t(player.pid()))) {
        round.notes << QStringLiteral("the track on the command line did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid_t(player.pid()), kNaming, State::Playing, round);
    // A window that stays mapped costs only the hidden figures; the playing ones are already in
    // the round.
    if (hideToTray(player)) {
        QTest::qWait(kSettleMs);
        measureState(setup, pid_t(player.pid()), kNaming, State::HiddenPlaying, round);
    } else {
        round.notes << QStringLiteral("\"-\" did not hide the window");
    }
    setup.x.requestClose(player.window());
    player.waitForExit(5000);
    return round;
}

Round hiddenRound(const Setup& setup, const QString& binary)
{
    Round round;
    e2e::Player player(setup.x);
    if (!startShown(player, binary, round))
        return round;
    QTest::qWait(kSettleMs);
    // Going on with the window still mapped would file a shown window's figures under HiddenIdle.
    if (!hideToTray(player)) {
        round.notes << QStringLiteral("\"-\" did not hide the window");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup, pid_t(player.pid()), kNaming, State::HiddenIdle, round);
    setup.x.requestClose(player.window());
    player.waitForExit(5000);
    return round;
}

}  // namespace bench
