/*
 * Takes one qmmp process through idle, playing, recorded, paused and stopped, and measures it in
 * each. round() holds that process and its PID; command() starts a second, short-lived qmmp in the
 * same environment to pass an order to it. Every change of state is followed by kSettleMs of
 * waiting before the figures are taken. When a step needed for the later ones fails, round()
 * returns with a note and the figures gathered so far.
 */
#include "QmmpPeer.h"

#include "SinkInputs.h"
#include "Spawned.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QFile>
#include <QTest>

#include <array>

namespace bench {

namespace {

constexpr std::array kThreads{ThreadName{"threaded-ml", "libpulse"}};
constexpr ThreadNaming kNaming{"UI", kThreads};
constexpr QSize kSkinnedWindow{275, 116};  // the main window of its default skin

}  // namespace

std::vector<std::string> QmmpPeer::environment() const
{
    // The benchmark runs with QT_QPA_PLATFORM=offscreen, which qmmp would inherit and so show no
    // window on the X display.
    return {"HOME=" + home_.path().toStdString(), "QT_QPA_PLATFORM=xcb"};
}

bool QmmpPeer::command(const std::vector<std::string>& args) const
{
    std::vector<std::string> line{"qmmp"};
    line.insert(line.end(), args.begin(), args.end());
    Spawned remote(line, environment());
    return remote.pid() > 0 && remote.waitForExit(5000);
}

Round QmmpPeer::round() const
{
    Round round;
    if (!home_.isValid()) {
        round.notes << QStringLiteral("no home folder for qmmp");
        return round;
    }
    // home_ lasts as long as this object, so a playlist saved in an earlier round would still be
    // there.
    QFile::remove(home_.filePath(".qmmp/playlist.txt"));  // nothing loaded
    Spawned peer({"qmmp"}, environment());
    const pid_t pid = peer.pid();
    if (pid <= 0 || !e2e::waitUntil([&] { return setup_.x.viewableWindowOf(pid, kSkinnedWindow) != 0; }, 10000, 50)) {
        round.notes << QStringLiteral("qmmp showed no skinned window within 10 s");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Idle, round);

    // Playing counts from when the measured process has a stream at the sound server, not from
    // when the command ended.
    if (!command({setup_.track.toStdString()})
        || !e2e::waitUntil([&] { return !e2e::sinkInputsOf(pid).isEmpty(); }, 5000, 100)) {
        round.notes << QStringLiteral("qmmp did not reach the sound server");
        return round;
    }
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Playing, round);
    measureRecorded(setup_, pid, kNaming, round);

    command({"--pause"});
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Paused, round);

    command({"--stop"});
    QTest::qWait(kSettleMs);
    measureState(setup_, pid, kNaming, State::Stopped, round);

    command({"--quit"});
    peer.waitForExit(5000);  // the Spawned ends it otherwise
    return round;
}

}  // namespace bench
