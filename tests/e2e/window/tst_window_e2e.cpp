// The built player on the session's X server, driven from outside with xdotool: the window
// as first shown, the drag by the title strip, and the two ways of ending.
#include "XServer.h"

#include "OpenDialog.h"
#include "Player.h"
#include "Readouts.h"
#include "XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace {

bool xdotool(const QStringList& args)
{
    return QProcess::execute("xdotool", args) == 0;
}

// Whether any live (not zombie) process belongs to process group `group`.
bool groupAlive(qint64 group)
{
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + entry + "/stat");
        if (!entry.front().isDigit() || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields[0] != "Z" && fields[2].toLongLong() == group)
            return true;
    }
    return false;
}

int nearest(const QImage& image, const QRect& area, QRgb colour)
{
    int best = 256;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            best = std::min(best, std::max({std::abs(qRed(p) - qRed(colour)), std::abs(qGreen(p) - qGreen(colour)),
                                            std::abs(qBlue(p) - qBlue(colour))}));
        }
    }
    return best;
}

// The player as a process of its own group, and its window.
class Player {
public:
    explicit Player(XServer& x) : x_(x)
    {
        process_.setProgram(QStringLiteral(CORVANTA_BINARY));
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.setChildProcessModifier([] { ::setsid(); });
    }

    ~Player()
    {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(pid(), SIGKILL);
            process_.waitForFinished(5000);
        }
    }

    bool start()
    {
        process_.start();
        if (!process_.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000 && process_.state() == QProcess::Running) {
            if ((window_ = x_.windowOf(pid(), {386, 331})))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    qint64 pid() const { return process_.processId(); }
    xcb_window_t window() const { return window_; }
    QRect geometry() const { return x_.geometry(window_); }
    QProcess& process() { return process_; }

private:
    XServer& x_;
    QProcess process_;
    xcb_window_t window_ = 0;
};

}  // namespace

class WindowE2E : public QObject {
    Q_OBJECT

private:
    XServer x_;

    // Waits up to `ms` for the window to stand at `expected`; returns where it stands.
    static QPoint settleAt(Player& player, QPoint expected, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        QPoint at = player.geometry().topLeft();
        while (at != expected && clock.elapsed() < ms) {
            QThread::msleep(20);
            at = player.geometry().topLeft();
        }
        return at;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        if (qEnvironmentVariableIntValue("TS_NO_WM") == 1)
            QVERIFY2(!x_.windowManagerRunning(), "a window manager runs although TS_NO_WM=1");
    }

    // The first-shown window: its size, no frame, no taskbar or pager entry, and every
    // startup text in its colour at its place, on the real screen.
    void firstShownWindow()
    {
        Player player(x_);
        QVERIFY(player.start());
        QTest::qWait(500);  // the first paint
        const QRect g = player.geometry();
        QCOMPARE(g.size(), QSize(386, 331));
        const QStringList state = x_.atoms(player.window(), "_NET_WM_STATE");
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(state.join(' ')));
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(state.join(' ')));

        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
        shot.save(QDir::current().filePath("first-shown.png"));
        struct Spot {
            const char* what;
            QRect area;  // window pixels
            QRgb colour;
        };
        const Spot spots[] = {
            {"lb Corvanta", {193, 121, 60, 16}, qRgb(0, 255, 255)},
            {"lbtime 0:0 min.", {216, 88, 55, 16}, qRgb(0, 255, 255)},
            {"Label5 Time", {168, 80, 48, 25}, qRgb(0, 255, 255)},
            {"Label3 Balance", {32, 256, 89, 17}, qRgb(128, 255, 255)},
            {"Label1 Volume", {65, 233, 55, 15}, qRgb(128, 255, 255)},
            {"txcu 0", {145, 289, 39, 24}, qRgb(128, 255, 255)},
            {"lbdur 0", {200, 291, 41, 21}, qRgb(0, 255, 255)},
            {"Label4 sec.", {240, 288, 41, 25}, qRgb(255, 255, 0)},
            {"Command5 face", {362, 138, 13, 20}, qRgb(0, 192, 192)},
            {"Command1 face", {89, 209, 31, 22}, qRgb(192, 255, 255)},
            {"pbuttons column 30", {57, 96, 1, 40}, qRgb(0, 128, 128)},
        };
        for (const Spot& s : spots) {
            const int d = nearest(shot, s.area, s.colour);
            QVERIFY2(d <= 40, qPrintable(QString("%1: nearest pixel %2 off").arg(s.what).arg(d)));
        }
        // Picture2 holds the notes icon (not its black background) and Image1 the radio.
        QVERIFY(nearest(shot, {131, 85, 31, 31}, qRgb(0, 0, 0)) == 0);
        QVERIFY(shot.pixel(147, 100) != qRgb(0, 0, 0) || shot.pixel(140, 105) != qRgb(0, 0, 0));
    }

    // A left-button drag on the strip moves the window with the pointer from the first
    // move on; other buttons, and a press on Image1 over the strip, leave it where it is.
    void dragMovesTheWindow_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QStringList>("buttons");  // xdotool buttons held together
        QTest::addColumn<bool>("moves");
        QTest::newRow("left on Label6") << QPoint(100, 40) << QStringList{"1"} << true;
        QTest::newRow("left on Label6, again") << QPoint(300, 30) << QStringList{"1"} << true;
        QTest::newRow("right on Label6") << QPoint(100, 40) << QStringList{"3"} << false;
        QTest::newRow("left and right on Label6") << QPoint(100, 40) << QStringList{"1", "3"} << false;
        QTest::newRow("left on Image1") << QPoint(190, 40) << QStringList{"1"} << false;
    }

    void dragMovesTheWindow()
    {
        QFETCH(QPoint, press);
        QFETCH(QStringList, buttons);
        QFETCH(bool, moves);
        Player player(x_);
        QVERIFY(player.start());
        QTest::qWait(300);
        const QPoint start = player.geometry().topLeft();
        const QPoint a = start + press;
        const QPoint first = a + QPoint(1, 1);  // the drag begins with the first move
        const QPoint delta(150, 80);
        const QPoint b = first + delta;
        // Steps 50 ms apart: a window manager's move misses steps closer than 20 ms.
        QStringList args{"mousemove", QString::number(a.x()), QString::number(a.y()), "sleep", "0.05"};
        for (const QString& button : buttons)
            args << "mousedown" << button << "sleep" << "0.05";
        args << "mousemove" << QString::number(first.x()) << QString::number(first.y()) << "sleep" << "0.05";
        args << "mousemove" << QString::number(b.x()) << QString::number(b.y()) << "sleep" << "0.05";
        for (const QString& button : buttons)
            args << "mouseup" << button << "sleep" << "0.05";
        QVERIFY(xdotool(args));
        const QPoint expected = moves ? start + delta : start;
        QCOMPARE(settleAt(player, expected, moves ? 2000 : 500), expected);
        QVERIFY(player.process().state() == QProcess::Running);
    }

    // A close request of the window system and "X" both end the program with status 0,
    // also while the engine plays, and nothing of it stays running.
    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("playing");
        QTest::newRow("close request") << "close" << false;
        QTest::newRow("X button") << "X" << false;
        // The dialog is driven through the window manager's activation, so these rows run
        // in the shared session under openbox.
        if (x_.windowManagerRunning()) {
            QTest::newRow("close request while playing") << "close" << true;
            QTest::newRow("X button while playing") << "X" << true;
        }
    }

    void endings()
    {
        QFETCH(QString, how);
        QFETCH(bool, playing);
        e2e::XDisplay display;
        e2e::Player player(display);
        QVERIFY(player.start());
        QTest::qWait(300);
        if (playing) {
            QVERIFY(e2e::openDialog::openFile(player, QStringLiteral(CORVANTA_DEMO_TRACK)));
            QVERIFY(player.click({72, 116}));  // Play
            std::optional<int> elapsed;
            QElapsedTimer clock;
            clock.start();
            while (!(elapsed && *elapsed >= 1) && clock.elapsed() < 5000) {
                QThread::msleep(100);
                elapsed = e2e::readouts::elapsed(player.shot());
            }
            QVERIFY2(elapsed && *elapsed >= 1, "the elapsed readout does not count: not playing");
        }
        const qint64 group = player.pid();
        if (how == "close")
            x_.requestClose(xcb_window_t(player.window()));
        else
            QVERIFY(player.click({368, 148}));  // Command5
        QVERIFY2(player.waitForExit(5000), "the player did not end");
        QCOMPARE(player.exitCode(), 0);
        QVERIFY(!groupAlive(group));
    }
};

QTEST_MAIN(WindowE2E)
#include "tst_window_e2e.moc"
