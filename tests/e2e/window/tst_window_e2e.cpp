// The built player on the session's X server, driven from outside with xdotool: the window
// as first shown, the focus it has then and after the "Open File" dialog, the drag by the
// title strip, and the two ways of ending.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Pointer.h"
#include "Readouts.h"
#include "Screenshot.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace e2e;
namespace g = e2e::geometry;
namespace ro = e2e::readouts;

namespace {

// The smallest channel distance from `colour` of any pixel of `area`.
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

constexpr double kClearFit = 0.97;  // share of agreeing pixels for a clear reading

// Places of the first-shown window and a colour each must show somewhere in its area; the
// scrolling title is read wherever it stands.
struct Spot {
    const char* what;
    QRect area;  // window pixels
    QRgb colour;
    int tolerance;  // channel distance allowed to the nearest pixel
};

constexpr Spot kStartupSpots[] = {
    {"duration text 0:0 min.", {216, 88, 55, 16}, qRgb(0, 255, 255), 40},
    {"time label", {168, 80, 48, 25}, qRgb(0, 255, 255), 40},
    {"balance label", {32, 256, 89, 17}, qRgb(128, 255, 255), 40},
    {"volume label", {65, 233, 55, 15}, qRgb(128, 255, 255), 40},
    {"elapsed readout 0", {145, 289, 39, 24}, qRgb(128, 255, 255), 40},
    {"duration seconds 0", {200, 291, 41, 21}, qRgb(0, 255, 255), 40},
    {"sec. label", {240, 288, 41, 25}, qRgb(255, 255, 0), 40},
    {"exit button face", {362, 138, 13, 20}, qRgb(0, 192, 192), 40},
    {"mute button face", {89, 209, 31, 22}, qRgb(192, 255, 255), 40},
    {"transport box column 30", {57, 96, 1, 40}, qRgb(0, 128, 128), 40},
    {"notes box background", {131, 85, 31, 31}, qRgb(0, 0, 0), 0},
};

// What a window shot lacks of the startup picture, the title aside; empty when it shows
// all of it.
QStringList offStartup(const QImage& shot)
{
    QStringList off;
    for (const Spot& s : kStartupSpots) {
        if (const int d = nearest(shot, s.area, s.colour); d > s.tolerance)
            off << QStringLiteral("%1: nearest pixel %2 off").arg(s.what).arg(d);
    }
    // The notes box holds the notes icon, not only its black background.
    if (shot.pixel(147, 100) == qRgb(0, 0, 0) && shot.pixel(140, 105) == qRgb(0, 0, 0))
        off << "notes box: no notes icon";
    return off;
}

// Waits until the window's shot shows the startup picture (the window is mapped before
// its first paint reaches the screen), with `title` read in the title box unless it is
// empty; what it still lacks, or empty. `shot`: the last one.
QStringList waitStartupPainted(Player& player, const QString& title = {}, QImage* shot = nullptr)
{
    QImage last;
    QStringList off;
    // The title scrolls through its box and out, about 4 s a round; it stands whole in
    // the box for about half of each.
    waitUntil(
        [&] {
            off = offStartup(last = player.shot());
            if (!title.isEmpty() && ro::titleFit(last, title) < kClearFit)
                off << QStringLiteral("lb: \"%1\" not read in the title box").arg(title);
            return off.isEmpty();
        },
        10000, 100);
    if (shot)
        *shot = last;
    return off;
}

}  // namespace

class WindowE2E : public QObject {
    Q_OBJECT

    XDisplay x_;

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
        QCOMPARE(player.geometry().size(), g::kWindow);
        const QStringList state = x_.atoms(player.window(), "_NET_WM_STATE");
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_TASKBAR"), qPrintable(state.join(' ')));
        QVERIFY2(state.contains("_NET_WM_STATE_SKIP_PAGER"), qPrintable(state.join(' ')));

        QImage shot;
        const QStringList off = waitStartupPainted(player, "Corvanta", &shot);
        keep(shot, "first-shown");
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
    }

    // The first-shown window is the active one, with the keyboard focus, and the first
    // focus stop (the media player's place, below the window's edge) has it: a key typed
    // with no window named reaches it, and one Tab frames the second stop, the title box.
    // Also when another program had the focus and was typed into just before, as a
    // terminal the player is started from. The pointer stays off the window, where it
    // would give a window the keys by itself.
    void firstShownWindowIsActive_data()
    {
        QTest::addColumn<bool>("otherFocused");
        QTest::newRow("nothing else focused") << false;
        QTest::newRow("another program focused") << true;
    }

    void firstShownWindowIsActive()
    {
        QFETCH(bool, otherFocused);
        const QPoint away{x_.screenSize().width() / 2, x_.screenSize().height() - 2};
        QVERIFY(pointer::moveTo(away));
        QProcess other;
        if (otherFocused) {
            other.start("xmessage", {"-geometry", "+600+20", "another program"});
            QVERIFY(other.waitForStarted());
            QString id;
            QVERIFY(waitUntil(
                [&] {
                    const ToolResult r = runTool("xdotool", {"search", "--onlyvisible", "--name", "^xmessage$"});
                    return !(id = QString::fromLatin1(r.out).section('\n', 0, 0).trimmed()).isEmpty();
                },
                5000, 50));
            const QString how = x_.windowManagerRunning() ? "windowactivate" : "windowfocus";
            QVERIFY(runTool("xdotool", {how, "--sync", id, "key", "shift"}).ok);
            QCOMPARE(x_.inputFocus(), id.toULong());
        }
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(!player.geometry().contains(away));
        QImage before;
        const QStringList off = waitStartupPainted(player, {}, &before);
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
        if (x_.windowManagerRunning()) {
            WindowId active = 0;
            waitUntil([&] { return (active = x_.activeWindow()) == player.window(); }, 2000);
            QCOMPARE(active, player.window());
        }
        WindowId focus = 0;
        waitUntil([&] { return (focus = x_.inputFocus()) == player.window(); }, 2000);
        QCOMPARE(focus, player.window());

        QVERIFY(runTool("xdotool", {"key", "Tab"}).ok);
        const QRect frame{137, 138, 167, 6};  // the title box's rows below its text
        constexpr int kFramePixels = 10;
        int changed = 0;
        waitUntil(
            [&] {
                const QImage now = player.shot();
                changed = 0;
                for (int y = frame.top(); y <= frame.bottom(); ++y)
                    for (int x = frame.left(); x <= frame.right(); ++x)
                        changed += now.pixel(x, y) != before.pixel(x, y);
                return changed >= kFramePixels;
            },
            3000, 50);
        QVERIFY2(changed >= kFramePixels,
                 qPrintable(QStringLiteral("Tab: %1 pixels of the title box's frame changed").arg(changed)));
    }

    // Once the "Open File" dialog closes, by a chosen file or by Escape, the player's
    // window is the active one again, with the keyboard focus: Escape then hides it.
    void dialogGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::newRow("a file chosen") << true;
        QTest::newRow("cancelled") << false;
    }

    void dialogGivesTheFocusBack()
    {
        QFETCH(bool, choose);
        Player player(x_);
        QVERIFY(player.start());
        QVERIFY(player.click(g::kOpen));
        QVERIFY2(!openDialog::waitShown().isEmpty(), "no \"Open File\" dialog");
        QVERIFY(choose ? openDialog::choose(fixtures::e2eFile("steps.mp3")) : openDialog::cancel());
        if (x_.windowManagerRunning()) {
            WindowId active = 0;
            waitUntil([&] { return (active = x_.activeWindow()) == player.window(); }, 3000);
            QCOMPARE(active, player.window());
        }
        WindowId focus = 0;
        waitUntil([&] { return (focus = x_.inputFocus()) == player.window(); }, 3000);
        QCOMPARE(focus, player.window());
        QVERIFY(runTool("xdotool", {"key", "Escape"}).ok);
        QVERIFY2(waitUntil([&] { return player.mapState() != MapState::Viewable; }, 3000),
                 "Escape after the dialog did not reach the window");
    }

    // A left-button drag on the strip moves the window by the pointer's whole way from the
    // press; other buttons, and a press on the radio icon over the strip, leave it where it is.
    void dragMovesTheWindow_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QStringList>("buttons");  // xdotool buttons held together
        QTest::addColumn<bool>("moves");
        QTest::newRow("left on the drag strip") << QPoint(100, 40) << QStringList{"1"} << true;
        QTest::newRow("left on the drag strip, again") << QPoint(300, 30) << QStringList{"1"} << true;
        QTest::newRow("right on the drag strip") << QPoint(100, 40) << QStringList{"3"} << false;
        QTest::newRow("left and right on the drag strip") << QPoint(100, 40) << QStringList{"1", "3"} << false;
        QTest::newRow("left on the radio icon") << QPoint(190, 40) << QStringList{"1"} << false;
    }

    void dragMovesTheWindow()
    {
        QFETCH(QPoint, press);
        QFETCH(QStringList, buttons);
        QFETCH(bool, moves);
        Player player(x_);
        QVERIFY(player.start());
        const QStringList off = waitStartupPainted(player);
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
        const QPoint start = player.origin();
        const QPoint a = start + press;
        const QPoint first = a + QPoint(1, 1);  // the drag begins with the first move
        const QPoint b = first + QPoint(150, 80);
        const QPoint delta = b - a;
        // Steps 50 ms apart: a window manager's move misses steps closer than 20 ms.
        QStringList args{"mousemove", QString::number(a.x()), QString::number(a.y()), "sleep", "0.05"};
        for (const QString& button : buttons)
            args << "mousedown" << button << "sleep"
                 << "0.05";
        args << "mousemove" << QString::number(first.x()) << QString::number(first.y()) << "sleep"
             << "0.05";
        args << "mousemove" << QString::number(b.x()) << QString::number(b.y()) << "sleep"
             << "0.05";
        for (const QString& button : buttons)
            args << "mouseup" << button << "sleep"
                 << "0.05";
        QVERIFY(runTool("xdotool", args).ok);
        const QPoint expected = moves ? start + delta : start;
        QPoint at;
        waitUntil([&] { return (at = player.origin()) == expected; }, 2000);
        QCOMPARE(at, expected);
        QVERIFY(player.running());
    }

    // Drags of the strip, one after another in one run, each move the window by exactly
    // the pointer's way from press to release: a small first step included, and a flick
    // of one motion alone; the first click after them lands: "X" ends the program.
    void dragsInARowThenClick()
    {
        struct Drag {
            QPoint press;         // window pixel of the press
            QList<QPoint> steps;  // the pointer's places after it, from the press; the last is the release
        };
        const Drag kDrags[] = {
            {{60, 40}, {{3, 2}, {30, 15}, {60, 30}}},
            {{100, 40}, {{3, 2}, {30, 15}, {60, 30}}},
            {{300, 30}, {{5, 0}, {50, 0}, {100, 0}}},
            {{60, 50}, {{-5, 0}, {-50, 0}, {-100, 0}}},
            {{100, 40}, {{150, 80}}},  // a flick: one motion
            {{300, 30}, {{-120, 10}}},
        };
        Player player(x_);
        QVERIFY(player.start());
        const QStringList off = waitStartupPainted(player);
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
        int n = 0;
        for (const Drag& d : kDrags) {
            ++n;
            const QPoint start = player.origin();
            const QPoint a = player.at(d.press);
            QList<QPoint> path{a};
            for (const QPoint& step : d.steps)
                path << a + step;
            QVERIFY(pointer::drag(path));
            const QPoint by = d.steps.back();
            const QPoint expected = start + by;
            QPoint at;
            waitUntil([&] { return (at = player.origin()) == expected; }, 2000);
            QVERIFY2(at == expected,
                     qPrintable(QStringLiteral("drag %1 by (%2,%3) in %4 motions: window (%5,%6) -> (%7,%8)")
                                    .arg(n)
                                    .arg(by.x())
                                    .arg(by.y())
                                    .arg(d.steps.size())
                                    .arg(start.x())
                                    .arg(start.y())
                                    .arg(at.x())
                                    .arg(at.y())));
        }
        QVERIFY(player.click(g::kExit));
        QVERIFY2(player.waitForExit(3000), "the first click after the drags did not land on \"X\"");
        QCOMPARE(player.exitCode(), 0);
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
        // only in the session under openbox.
        if (x_.windowManagerRunning()) {
            QTest::newRow("close request while playing") << "close" << true;
            QTest::newRow("X button while playing") << "X" << true;
        }
    }

    void endings()
    {
        QFETCH(QString, how);
        QFETCH(bool, playing);
        Player player(x_);
        QVERIFY(player.start());
        const QStringList off = waitStartupPainted(player);
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
        if (playing) {
            QVERIFY2(openDialog::openFile(player, fixtures::e2eFile("steps.mp3")),
                     "no \"Open File\" dialog took the path");
            QVERIFY(player.click(g::kPlay));
            std::optional<int> elapsed;
            QVERIFY2(waitUntil([&] { return (elapsed = ro::elapsed(player.shot())) && *elapsed >= 1; }, 5000, 100),
                     "the elapsed readout does not count: not playing");
        }
        QVERIFY2(player.groupAlive(), "the player's process group is not found while it runs");
        if (how == "close")
            x_.requestClose(player.window());
        else
            QVERIFY(player.click(g::kExit));
        QVERIFY2(player.waitForExit(5000), "the player did not end");
        QCOMPARE(player.exitCode(), 0);
        QVERIFY2(!player.groupAlive(), "a process of the player's group is still running");
    }
};

E2E_MAIN(WindowE2E)
#include "tst_window_e2e.moc"
