// The tray seen from outside: the icon docked before the window's first frame is drawn (in
// the X server's order of requests) and embedded in trayer's panel, start-up with a tray
// host that does not answer, "-" unmapping the window while playback and the readout go
// on, a left click on the icon mapping it again where it was with its outline and faces, a
// right click on the icon and "X" ending the program with status 0 and taking the icon
// away, a press on the icon dragged off it doing nothing, and the pointer at 514 or 517
// pixels right of the window during a press doing nothing. Without a tray host "-"
// minimizes the window to the taskbar and it comes back with its outline.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Pointer.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Screenshot.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"
#include "XRequestLog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

class TrayE2E : public QObject {
    Q_OBJECT

    XDisplay x_;

    // trayer's panel: the window of class "panel" that holds the embedded icons.
    WindowId panel()
    {
        const QList<WindowId> panels = x_.descendantsNamed(x_.root(), "panel");
        return panels.isEmpty() ? 0 : panels.front();
    }

    // The player's icon: a viewable window of the player's inside the panel.
    WindowId icon(const Player& player)
    {
        const WindowId p = panel();
        if (!p)
            return 0;
        for (WindowId w : x_.windowsOf(player.pid())) {
            const QRect r = x_.geometry(w);
            if (w != player.window() && x_.mapState(w) == MapState::Viewable && r.width() > 1
                && x_.geometry(p).contains(r) && x_.descendantsNamed(p, x_.wmClassName(w)).contains(w))
                return w;
        }
        return 0;
    }

    WindowId waitIcon(const Player& player, int ms = 5000)
    {
        WindowId w = 0;
        waitUntil([&] { return (w = icon(player)) != 0; }, ms, 50);
        return w;
    }

    // No window in the panel names the player any more.
    bool iconGone() { return panel() && x_.descendantsNamed(panel(), "corvanta").isEmpty(); }

    QPoint centreOf(WindowId w) { return x_.geometry(w).center(); }

    bool endsWithStatus0(Player& player, QString& why)
    {
        if (!player.waitForExit(5000)) {
            why = "the player did not end";
            return false;
        }
        if (player.exitCode() != 0) {
            why = QStringLiteral("exit status %1").arg(player.exitCode());
            return false;
        }
        if (!waitUntil([&] { return iconGone(); }, 3000)) {
            why = "the icon stayed in the panel";
            return false;
        }
        return true;
    }

    // A minimized window listed for the taskbar (no SKIP_TASKBAR) while the player runs on;
    // activating it brings it back mapped, with its outline.
    void onTaskbarThenRestored(Player& player, const std::optional<QList<QRect>>& shape)
    {
        const QStringList state = x_.atoms(player.window(), "_NET_WM_STATE");
        QVERIFY2(!state.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(state.join(' ')));
        QVERIFY(player.running());

        QVERIFY(runTool("xdotool", {"windowactivate", QString::number(player.window())}).ok);
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Viewable; }, 3000),
                 "activation did not bring it back");
        QCOMPARE(x_.shapeRectangles(player.window()), shape);
    }

    // Whether the player answers on the session bus, as its event loop does when it runs.
    static bool answersOnTheBus()
    {
        const ToolResult r = runTool("playerctl", {"--player=corvanta", "status"}, 5000);
        return r.ok && r.out.trimmed() == "Stopped";
    }

    // Whether a StatusNotifier watcher answers on the session bus.
    static bool watcherAnswers()
    {
        return runTool("dbus-send",
                       {"--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                        "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                        "string:ProtocolVersion"},
                       2000)
            .ok;
    }

    // The names of the player's tooltips on show, as a screen reader finds them (AT-SPI).
    static QStringList toolTipsShown(qint64 pid)
    {
        QProcess probe;
        probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ATSPI_PROBE), "tree", QString::number(pid)});
        if (!probe.waitForFinished(20000))
            return {};
        QStringList names;
        for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
            const QJsonObject node = QJsonDocument::fromJson(line).object();
            if (node.value("role").toString() == "tool tip")
                names << node.value("name").toString();
        }
        return names;
    }

private slots:
    void initTestCase() { QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh"); }

    // The pointer resting on the icon shows its tip: the track's title and artist from its
    // tags, or the file's name without them.
    void iconTipNamesTheTrack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("tip");
        QTest::newRow("tagged") << qEnvironmentVariable("CORVANTA_DESKTOP_FIXTURES") + "/tagged.mp3"
                                << QStringLiteral("Harbour Lights \u00DCber - The Null Sinks");
        QTest::newRow("no tags") << fixtures::e2eFile("tone.mp3") << QStringLiteral("tone.mp3");
    }

    void iconTipNamesTheTrack()
    {
        QFETCH(QString, file);
        QFETCH(QString, tip);
        QVERIFY(fixtures::exists(file));
        Player player(x_, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"});
        player.setArguments({file});
        QVERIFY(player.start());
        const WindowId w = waitIcon(player);
        QVERIFY2(w, "no icon of the player's in trayer's panel");
        QStringList shown;
        // Qt shows a tip after the pointer has moved over the icon and rested there.
        const QPoint centre = centreOf(w);
        waitUntil(
            [&] {
                pointer::moveTo(centre);
                pointer::moveTo(centre + QPoint(1, 0));
                return waitUntil([&] { return !(shown = toolTipsShown(player.pid())).isEmpty(); }, 2000, 200);
            },
            8000, 0);
        QCOMPARE(shown, QStringList{tip});
        pointer::moveTo({0, 0});
    }

    // The icon comes with the window's first frame: in the order the X server takes the
    // requests of all its clients, the player asks the tray host to dock its icon before it
    // draws anything into its window, and the icon it names is the one trayer embeds.
    void iconComesWithTheFirstFrame()
    {
        QVERIFY2(x_.selectionOwner("_NET_SYSTEM_TRAY_S0"), "no tray host in this session");
        XRequestLog log;
        QVERIFY2(log.start(), "the X server does not record requests (RECORD)");
        Player player(x_);
        QVERIFY(player.start());
        const WindowId icon = waitIcon(player);
        QVERIFY2(icon, "no icon of the player's in trayer's panel");
        QList<XRequest> requests;
        const auto firstDraw = [&] {
            for (qsizetype i = 0; i < requests.size(); ++i)
                if (requests[i].kind == XRequest::Kind::Draw && requests[i].window == player.window())
                    return i;
            return qsizetype(-1);
        };
        QVERIFY2(waitUntil(
                     [&] {
                         requests += log.take();
                         return firstDraw() >= 0;
                     },
                     5000),
                 "nothing drawn into the window");
        // SYSTEM_TRAY_REQUEST_DOCK (0) for the icon's window, to the tray selection's owner.
        const unsigned long opcode = log.atom("_NET_SYSTEM_TRAY_OPCODE");
        const qsizetype dock = std::find_if(requests.cbegin(), requests.cend(),
                                            [&](const XRequest& r) {
                                                return r.kind == XRequest::Kind::SendEvent && r.messageType == opcode
                                                       && r.data[1] == 0 && r.data[2] == icon;
                                            })
                               - requests.cbegin();
        QVERIFY2(dock < requests.size(), "no dock request names the icon in the panel");
        qInfo("of %lld requests: the icon's dock request at %lld, the first drawing into the window at %lld",
              qlonglong(requests.size()), qlonglong(dock), qlonglong(firstDraw()));
        QVERIFY2(dock < firstDraw(), "the window was drawn before the icon was docked");
    }

    // A tray host that does not answer holds nothing up: the window shows and the player
    // answers on the bus while trayer, or a StatusNotifier watcher on the bus, is stopped.
    // Stops its session's tray host, so it runs in a session of its own.
    void startsWhileTheTrayHostDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("statusNotifier");
        QTest::newRow("X tray stopped") << false;
        QTest::newRow("StatusNotifier watcher stopped") << true;
    }

    void startsWhileTheTrayHostDoesNotAnswer()
    {
        QFETCH(bool, statusNotifier);
        const qint64 trayer = qEnvironmentVariableIntValue("TS_TRAY_PID");
        QVERIFY2(trayer > 0, "no TS_TRAY_PID: needs a session with a tray host of its own");
        QProcess watcher;
        qint64 stopped = trayer;
        if (statusNotifier) {
            const QString program = QStandardPaths::findExecutable("status-notifier-watcher");
            QVERIFY2(!program.isEmpty(), "no watcher: install haskell-status-notifier-item-utils");
            watcher.start(program, {});
            QVERIFY2(waitUntil([&] { return watcherAnswers() || watcher.state() == QProcess::NotRunning; }, 10000)
                         && watcher.state() == QProcess::Running,
                     "the StatusNotifier watcher did not answer");
            stopped = watcher.processId();
        }
        QCOMPARE(::kill(pid_t(stopped), SIGSTOP), 0);
        const auto resume = qScopeGuard([&] {
            ::kill(pid_t(stopped), SIGCONT);
            if (statusNotifier) {
                watcher.kill();
                watcher.waitForFinished(2000);
            }
        });
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY2(waitUntil([&] { return answersOnTheBus(); }, 5000, 100), "the player does not answer on the bus");
    }

    // The icon is in trayer's panel after start; a right click on it ends the program with
    // status 0 and the icon goes.
    void iconAndRightClickEnds()
    {
        QVERIFY2(x_.selectionOwner("_NET_SYSTEM_TRAY_S0"), "no tray host in this session");
        Player player(x_);
        QVERIFY(player.start());
        const WindowId w = waitIcon(player);
        QVERIFY2(w, "no icon of the player's in trayer's panel");
        QCOMPARE(x_.wmClassName(w), QStringLiteral("corvanta"));
        QVERIFY(pointer::click(centreOf(w), pointer::kRight));
        QString why;
        QVERIFY2(endsWithStatus0(player, why), qPrintable(why));
    }

    // "-" unmaps the window; hidden, the file plays on and the readout keeps counting; a left
    // click on the icon maps it again at the same place with the same outline, faces and
    // window manager hints (no taskbar or pager entry) as first shown.
    void hideKeepsPlayingAndIconRestores()
    {
        Recorder rec;
        QVERIFY(rec.start());
        Player player(x_);
        QVERIFY(player.start());
        const WindowId w = waitIcon(player);
        QVERIFY2(w, "no icon of the player's in trayer's panel");
        QVERIFY2(openDialog::openFile(player, fixtures::e2eFile("steps.mp3")), "no \"Open File\" dialog took the path");
        QVERIFY(player.click(g::kPlay));
        // `before`: the readout of the last shot before hiding.
        std::optional<int> before;
        QImage shown;
        QVERIFY2(waitUntil([&] { return (before = ro::elapsed(shown = player.shot())) && *before >= 1; }, 5000, 100),
                 "the readout does not count");
        const QPoint place = player.origin();
        const std::optional<QList<QRect>> shape = x_.shapeRectangles(player.window());

        QVERIFY(player.click(g::kHide));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Unmapped; }, 2000),
                 "\"-\" left the window mapped");
        QVERIFY(player.running());
        // Hidden until three seconds more than `before` have been heard: each second of
        // steps.mp3 has a pitch of its own, so what is heard tells how far playback got.
        int heardHidden = -1;
        waitUntil([&] { return (heardHidden = fixtures::stepsSecond(rec.next(0, 150))) >= *before + 3; }, 10000, 0);
        QVERIFY2(heardHidden >= *before + 3,
                 qPrintable(QStringLiteral("hidden: heard second %1 after readout %2").arg(heardHidden).arg(*before)));
        QCOMPARE(player.mapState(), MapState::Unmapped);

        QVERIFY(pointer::click(centreOf(w)));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Viewable; }, 2000),
                 "the icon's left click did not show the window");
        QCOMPARE(player.origin(), place);
        QCOMPARE(x_.shapeRectangles(player.window()), shape);
        QStringList state;
        const auto skips = [&] {
            state = x_.atoms(player.window(), "_NET_WM_STATE");
            return state.contains("_NET_WM_STATE_SKIP_TASKBAR") && state.contains("_NET_WM_STATE_SKIP_PAGER");
        };
        QVERIFY2(waitUntil(skips, 2000), qPrintable("shown again with _NET_WM_STATE: " + state.join(' ')));
        std::optional<int> after;
        QImage back;
        QVERIFY2(waitUntil([&] { return (after = ro::elapsed(back = player.shot())).has_value(); }, 2000, 100),
                 qPrintable("readout unreadable: " + ro::lastMiss()));
        // Second `heardHidden` was heard before the window came back, so the readout has
        // reached it, less one for a heard stretch that began in the second before.
        QVERIFY2(*after >= heardHidden - 1, qPrintable(QStringLiteral("readout %1 before hiding, heard second %2 "
                                                                      "while hidden, readout %3 after showing")
                                                           .arg(*before)
                                                           .arg(heardHidden)
                                                           .arg(*after)));
        qInfo("readout %d before hiding, heard second %d while hidden, readout %d after showing", *before, heardHidden,
              *after);
        QCOMPARE(differingPixels(back, g::kTransportBox.topLeft(), shown.copy(g::kTransportBox)), 0);
        QCOMPARE(differingPixels(back, g::kPauseBoxArea.topLeft(), shown.copy(g::kPauseBoxArea)), 0);
        QCOMPARE(differingPixels(back, g::kBalanceBoxArea.topLeft(), shown.copy(g::kBalanceBoxArea)), 0);
        QVERIFY(player.running());
    }

    // The icon acts on the release over it: a press of either button dragged off the icon
    // does nothing (the right one would end the program), and a click then shows the
    // window, after the player has taken in the drags before it.
    void iconActsOnTheRelease()
    {
        Player player(x_);
        QVERIFY(player.start());
        const WindowId w = waitIcon(player);
        QVERIFY2(w, "no icon of the player's in trayer's panel");
        QVERIFY(player.click(g::kHide));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Unmapped; }, 2000),
                 "\"-\" left the window mapped");
        const QPoint icon = centreOf(w);
        const QPoint off = icon - QPoint(0, 60);
        QVERIFY(pointer::drag({icon, icon - QPoint(0, 20), off}, pointer::kLeft));
        QVERIFY(pointer::drag({icon, icon - QPoint(0, 20), off}, pointer::kRight));
        QCOMPARE(player.mapState(), MapState::Unmapped);
        QVERIFY(pointer::click(icon));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Viewable; }, 2000),
                 "the icon's left click did not show the window");
        QVERIFY2(player.running(), "a right press dragged off the icon ended the program");
    }

    // "X" ends the program with status 0, and the icon goes with it.
    void exitButtonEnds()
    {
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY2(waitIcon(player), "no icon of the player's in trayer's panel");
        QVERIFY(player.click(g::kExit));
        QString why;
        QVERIFY2(endsWithStatus0(player, why), qPrintable(why));
    }

    // The pointer at exactly 514 and 517 pixels right of the window's left edge while a
    // button is held on the window (the title strip, or its bare surface) is no tray message:
    // the program goes on and the window stays shown.
    void pointerAtTrayMessagesEndsNothing_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::newRow("title strip") << g::kTitleStrip;
        QTest::newRow("bare surface") << g::kBareSurface;
    }

    void pointerAtTrayMessagesEndsNothing()
    {
        QFETCH(QPoint, press);
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY2(waitIcon(player), "no icon of the player's in trayer's panel");
        const QPoint o = player.origin();
        const QPoint start = player.at(press);
        QVERIFY(pointer::drag({start,
                               {o.x() + 300, start.y()},
                               {o.x() + 514, start.y()},
                               {o.x() + 514, start.y()},
                               {o.x() + 517, start.y()},
                               {o.x() + 517, start.y()}}));
        QTest::qWait(300);
        QVERIFY2(player.running(), "the program ended");
        QCOMPARE(player.mapState(), MapState::Viewable);
        QVERIFY(icon(player));
    }

    // The tray host goes while the window is hidden to it: the window is minimized with a
    // taskbar entry, as "-" does without a tray, and activating it brings it back. Kills
    // its session's tray host, so it runs in a session of its own.
    void trayHostGoneWhileHidden()
    {
        const qint64 host = qEnvironmentVariableIntValue("TS_TRAY_PID");
        QVERIFY2(host > 0, "no TS_TRAY_PID: needs a session with a tray host of its own");
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY2(waitIcon(player), "no icon of the player's in trayer's panel");
        const std::optional<QList<QRect>> shape = x_.shapeRectangles(player.window());
        QVERIFY(player.click(g::kHide));
        QVERIFY2(waitUntil([&] { return player.mapState() == MapState::Unmapped; }, 2000),
                 "\"-\" left the window mapped");
        QCOMPARE(::kill(pid_t(host), SIGKILL), 0);
        QVERIFY2(waitUntil([&] { return !x_.selectionOwner("_NET_SYSTEM_TRAY_S0"); }, 3000), "the tray host stayed");
        QVERIFY2(waitUntil([&] { return x_.wmState(player.window()) == 3; }, 5000),
                 qPrintable(QStringLiteral("hidden with no tray host: WM_STATE %1, map state %2")
                                .arg(x_.wmState(player.window()))
                                .arg(int(player.mapState()))));
        onTaskbarThenRestored(player, shape);
    }

    // Without a tray host "-" minimizes the window: iconic, listed for the taskbar (no
    // SKIP_TASKBAR); activating it brings it back mapped, with its outline.
    void hideWithoutTrayMinimizes()
    {
        QVERIFY2(!x_.selectionOwner("_NET_SYSTEM_TRAY_S0"), "a tray host runs; needs TS_NO_TRAY=1");
        Player player(x_);
        QVERIFY(player.start());
        const std::optional<QList<QRect>> shape = x_.shapeRectangles(player.window());
        QVERIFY2(shape, "the window has no outline");
        QVERIFY(player.click(g::kHide));
        QVERIFY2(waitUntil([&] { return x_.wmState(player.window()) == 3; }, 2000),
                 qPrintable(QStringLiteral("WM_STATE %1, map state %2")
                                .arg(x_.wmState(player.window()))
                                .arg(int(player.mapState()))));
        const QStringList state = x_.atoms(player.window(), "_NET_WM_STATE");
        QVERIFY2(state.contains("_NET_WM_STATE_HIDDEN"), qPrintable(state.join(' ')));
        onTaskbarThenRestored(player, shape);
    }
};

E2E_MAIN(TrayE2E)
#include "tst_tray_e2e.moc"
