// A player with a file loaded and nothing playing, through the built player: the title
// keeps the file's path (no word of a disk that does not answer, for a healthy file), and
// the player sleeps but for the title's own tick. Each case runs in a session of its own.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Readouts.h"
#include "Recorder.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

constexpr double kClearFit = 0.97;
constexpr int kQuietMs = 15000;

// The voluntary context switches of every thread of the process, by thread: each is a
// sleep the thread woke from. (Switches the scheduler forces count not: a loaded machine
// makes them, not the player.)
QMap<QString, qint64> switchesByThread(qint64 pid)
{
    QMap<QString, qint64> counts;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + "/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        qint64 sum = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                sum += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        counts[tid] = sum;
    }
    return counts;
}

// Wake-ups a second over `ms`, of the UI thread (the process's first) and of all the
// others together (threads that started meanwhile count from their start).
struct WakeUps {
    double ui = 0;
    double others = 0;
};

WakeUps wakeUpsPerSecond(qint64 pid, int ms)
{
    const QMap<QString, qint64> before = switchesByThread(pid);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(ms);
    const QMap<QString, qint64> after = switchesByThread(pid);
    const double seconds = clock.elapsed() / 1000.0;
    WakeUps w;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        (it.key() == QString::number(pid) ? w.ui : w.others) += (it.value() - before.value(it.key(), 0)) / seconds;
    return w;
}

}  // namespace

class IdleE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    Recorder rec_;

    bool heard(int ms)
    {
        return waitUntil([&] { return !rec_.next(0, 100).silent(); }, ms, 0);
    }
    bool key(Player& player, const char* name)
    {
        return runTool("xdotool",
                       {"windowactivate", "--sync", QString::number(player.window()), "key", "--clearmodifiers", name})
            .ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(rec_.start(), "parec records nothing from testsink.monitor");
    }

    // After each way of coming to rest, 15 s with nothing playing: the title never says
    // the healthy file does not answer, and shows its path at the end.
    void titleKeepsThePath_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("open") << "open";
        QTest::newRow("stop") << "stop";
        QTest::newRow("end") << "end";
        QTest::newRow("pause_seek") << "pause_seek";
    }
    void titleKeepsThePath()
    {
        QFETCH(QString, way);
        // cbr.mp3 lasts 8 s: its end comes within the test.
        const QString file = fixtures::engineFile("cbr.mp3");
        const QString stalled = QFileInfo(file).fileName() + ": the file does not answer";
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(openDialog::openFile(player, file));
        if (way != "open") {
            QVERIFY(player.click(g::kPlay));
            QVERIFY2(heard(3000), "the file is not heard");
        }
        if (way == "stop")
            QVERIFY(player.click(g::kStop));
        if (way == "end")
            QVERIFY2(waitUntil([&] { return rec_.next(0, 100).silent(); }, 12000, 0), "the file does not end");
        if (way == "pause_seek") {
            QVERIFY(player.click(g::kPause));
            QVERIFY(key(player, "Right"));
        }
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kQuietMs) {
            const QImage shot = player.shot();
            QVERIFY2(ro::titleFit(shot, stalled) < kClearFit,
                     qPrintable(QStringLiteral("after %1 s the title says the file does not answer")
                                    .arg(clock.elapsed() / 1000.0, 0, 'f', 1)));
            QTest::qWait(250);
        }
        QVERIFY2(waitUntil([&] { return ro::titleFit(player.shot(), file) >= kClearFit; }, 8000, 150),
                 "the title does not show the file's path");
    }

    // Paused, stopped and at the end of a file, the player wakes no more than with no file:
    // its other threads (the engine's, the file's reader, the sound server's) sleep, and
    // the UI thread's title tick is all that is left.
    void restingPlayerSleeps()
    {
        Player player(x_);
        QVERIFY(player.start());
        QTest::qWait(2000);
        const WakeUps idle = wakeUpsPerSecond(player.pid(), 8000);
        // cbr.mp3 lasts 8 s: paused and stopped within it, then played to its end.
        QVERIFY(openDialog::openFile(player, fixtures::engineFile("cbr.mp3")));
        const struct {
            const char* way;
            QPoint button;
        } ways[] = {{"paused", g::kPause}, {"stopped", g::kStop}, {"at the end", {}}};
        for (const auto& w : ways) {
            QVERIFY(player.click(g::kPlay));
            QVERIFY2(heard(3000), "the file is not heard");
            if (w.button.isNull())
                QVERIFY2(waitUntil([&] { return rec_.next(0, 100).silent(); }, 12000, 0), "the file does not end");
            else
                QVERIFY(player.click(w.button));
            QTest::qWait(2000);
            const WakeUps resting = wakeUpsPerSecond(player.pid(), 8000);
            const QString figures = QStringLiteral("%1: wake-ups a second %2 on the UI thread and %3 on the others, "
                                                   "against %4 and %5 without a file")
                                        .arg(w.way)
                                        .arg(resting.ui, 0, 'f', 1)
                                        .arg(resting.others, 0, 'f', 1)
                                        .arg(idle.ui, 0, 'f', 1)
                                        .arg(idle.others, 0, 'f', 1);
            qInfo("%s", qPrintable(figures));
            QVERIFY2(resting.others <= idle.others + 1, qPrintable(figures));
            QVERIFY2(resting.ui <= idle.ui * 1.1 + 2, qPrintable(figures));
            if (w.button == g::kPause)
                QVERIFY(player.click(g::kStop));
        }
    }
};

E2E_MAIN(IdleE2E)
#include "tst_idle_e2e.moc"
