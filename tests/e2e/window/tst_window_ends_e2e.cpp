// The ways out that do not pass through the window: the termination signals and the loss
// of the display, each while a file plays. The program must stop its engine before
// anything the engine uses is torn down and end with status 0 (under AddressSanitizer a
// use after free or a leak would end it with the sanitizer's status instead). Runs in a
// session of its own, whose X server the last test kills.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Readouts.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

#include <csignal>
#include <memory>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

// Once its server is gone a display can no longer be closed (Xlib would end this process
// on the broken connection): it is kept here, reachable, until the process ends. Not in an
// unnamed namespace, where the compiler may drop a store nothing reads.
XDisplay* abandonedDisplay = nullptr;

class WindowEndsE2E : public QObject {
    Q_OBJECT

    std::unique_ptr<XDisplay> x_ = std::make_unique<XDisplay>();

    // Starts the player and has it play steps.mp3 until the readout counts.
    bool startPlaying(Player& player, QString& why)
    {
        if (!player.start()) {
            why = "the player did not show its window";
            return false;
        }
        if (!openDialog::openFile(player, fixtures::e2eFile("steps.mp3"))) {
            why = "no \"Open File\" dialog took the path";
            return false;
        }
        if (!player.click(g::kPlay)) {
            why = "no click on Play";
            return false;
        }
        std::optional<int> elapsed;
        if (!waitUntil([&] { return (elapsed = ro::elapsed(player.shot())) && *elapsed >= 1; }, 5000, 100)) {
            why = "the elapsed readout does not count: not playing";
            return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_->isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(x_->windowManagerRunning(), "the dialog is driven through the window manager");
    }

    // Each signal is a close request: the program ends with status 0.
    void signalEndsInOrder_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalEndsInOrder()
    {
        QFETCH(int, signal);
        Player player(*x_);
        QString why;
        QVERIFY2(startPlaying(player, why), qPrintable(why));
        QCOMPARE(::kill(pid_t(player.pid()), signal), 0);
        QVERIFY2(player.waitForExit(5000), "the player did not end");
        QCOMPARE(player.exitCode(), 0);
        QVERIFY2(!player.groupAlive(), "a process of the player's group is still running");
    }

    // The X server dies while the file plays: the program ends with status 0. Last, since
    // nothing can use this session's display after it.
    void displayLossEndsInOrder()
    {
        const qint64 server = qEnvironmentVariableIntValue("TS_XVFB_PID");
        QVERIFY2(server > 0, "no TS_XVFB_PID: run inside tests/session.sh");
        Player player(*x_);
        QString why;
        QVERIFY2(startPlaying(player, why), qPrintable(why));
        abandonedDisplay = x_.release();
        QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
        QVERIFY2(player.waitForExit(10000), "the player did not end");
        QCOMPARE(player.exitCode(), 0);
    }
};

E2E_MAIN(WindowEndsE2E)
#include "tst_window_ends_e2e.moc"
