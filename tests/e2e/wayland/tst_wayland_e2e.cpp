// The player as a native Wayland client, on weston nested in the session's X server
// (weston's x11 backend, drawn by pixman, so its output is exact pixels in one X window):
// the cut-away parts show weston's background and no key colour shows, the artwork and
// controls look as the X11 window does, clicks on the cut-away parts reach the window
// below, the title strip drags the window through the compositor's move, hiding to the
// tray and coming back with and without a StatusNotifier host, and the platform the
// player picks for a Wayland display. Pointer input reaches weston's clients through its
// X window, as xdotool gives it.
// Exits 77 (skipped) where weston is not installed.
#include "Geometry.h"
#include "Player.h"
#include "Pointer.h"
#include "Reference.h"
#include "Screenshot.h"
#include "TextReader.h"
#include "Tools.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace e2e;
namespace g = e2e::geometry;

namespace {

constexpr QRgb kDesktop = 0xFF20C040;     // weston's background, as its shell paints it
constexpr QSize kOutput{800, 600};        // weston's output, at the root's top-left
constexpr QPoint kPointerPark{799, 599};  // weston draws its pointer here, past the window's artwork
constexpr QRect kPointerBox{776, 576, 24, 24};

QString runtimeSocket(const QString& name)
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(name);
}

// A process in a group of its own, ended with its group at the end of the test.
class Child {
public:
    Child(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        process_.setProgram(program);
        process_.setArguments(arguments);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.setChildProcessModifier([] { ::setsid(); });
        process_.start();
        if (process_.waitForStarted(5000))
            pid_ = process_.processId();
    }
    ~Child()
    {
        if (pid_ <= 0)
            return;
        ::kill(-pid_, SIGTERM);
        if (!process_.waitForFinished(3000))
            ::kill(-pid_, SIGKILL);
        process_.waitForFinished(3000);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    qint64 pid() const { return pid_; }
    bool running()
    {
        process_.waitForFinished(0);
        return process_.state() != QProcess::NotRunning;
    }

private:
    QProcess process_;
    qint64 pid_ = 0;
};

// The player started with `entries` (NAME=value; an empty value removes NAME) over the
// session's environment, QT_QPA_PLATFORM removed unless given.
std::unique_ptr<Child> startPlayer(const QStringList& entries)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    for (const QString& entry : entries) {
        const QString name = entry.section('=', 0, 0), value = entry.section('=', 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    return std::make_unique<Child>(QStringLiteral(CORVANTA_BINARY), QStringList{}, env);
}

// Weston's output as the X server shows it, the pointer's corner painted over with the
// background colour.
QImage westonOutput()
{
    QImage shot = screenshot(QRect(QPoint(0, 0), kOutput));
    for (int y = kPointerBox.top(); y <= kPointerBox.bottom() && !shot.isNull(); ++y)
        for (int x = kPointerBox.left(); x <= kPointerBox.right(); ++x)
            shot.setPixel(x, y, kDesktop);
    return shot;
}

// The top-left of the player's window in weston's output: where the bare title bar (left
// of the radio icon, under the transparent drag strip) shows the artwork's own pixels.
std::optional<QPoint> windowOrigin(const QImage& output)
{
    static const std::vector<std::pair<QPoint, QRgb>> titleBar = [] {
        const QImage art = reference::windowImage(g::kWindow);
        const QImage mask = reference::outlineMask(g::kWindow);
        std::vector<std::pair<QPoint, QRgb>> samples;
        for (int y = 18; y < 64; y += 3)
            for (int x = 22; x < 170; x += 5)
                if (mask.constScanLine(y)[x])
                    samples.emplace_back(QPoint(x, y), art.pixel(x, y) & 0xFFFFFF);
        return samples;
    }();
    const QImage rgb = output.convertToFormat(QImage::Format_RGB32);
    for (int top = 0; top + g::kWindow.height() <= rgb.height(); ++top) {
        for (int left = 0; left + g::kWindow.width() <= rgb.width(); ++left) {
            const bool shown = std::all_of(titleBar.begin(), titleBar.end(), [&](const auto& sample) {
                const QPoint at = QPoint(left, top) + sample.first;
                return (reinterpret_cast<const QRgb*>(rgb.constScanLine(at.y()))[at.x()] & 0xFFFFFF) == sample.second;
            });
            if (shown)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

// `image` with the scrolling title's box at `origin` filled: the rest of a window that
// has painted stays the same from one look to the next.
QImage withoutTitle(QImage image, QPoint origin)
{
    image.convertTo(QImage::Format_RGB32);
    QPainter(&image).fillRect(g::kTitleArea.translated(origin), Qt::black);
    return image;
}

// Weston draws its pointer where the last motion over its X window left it; it follows
// the X pointer from the time that enters its window.
bool parkPointer()
{
    return pointer::moveTo(QPoint(kOutput.width() + 100, kOutput.height() + 100)) && pointer::moveTo(kPointerPark);
}

int keyPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (reference::kKey & 0xFFFFFF);
    return n;
}

constexpr QRgb kClickDotField = 0xFF06260D;  // weston-clickdot's background
constexpr QPoint kMaximizeButton{-44, -14};  // from the top-right of its field

// The bounding box of the pixels of `colour` in `image`; empty where there are none.
QRect coloured(const QImage& image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
    return box;
}

bool onlyColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

constexpr int kCrossReach = 12;  // how far the click-dot cross reaches from its click

// A cut-away pixel of the player's window at `origin` round which only the click-dot
// field shows, as far as the cross reaches; none where the two do not overlap so.
std::optional<QPoint> fieldShowingThrough(const QImage& output, QPoint origin)
{
    static const QImage mask = reference::outlineMask(g::kWindow);
    for (int y = 0; y < mask.height(); y += 4) {
        for (int x = 0; x < mask.width(); x += 4) {
            const QPoint at = origin + QPoint(x, y);
            const QRect cross(at - QPoint(kCrossReach, kCrossReach), QSize(2 * kCrossReach + 1, 2 * kCrossReach + 1));
            if (mask.constScanLine(y)[x] || !output.rect().contains(cross))
                continue;
            if (onlyColour(output.copy(cross), kClickDotField))
                return at;
        }
    }
    return std::nullopt;
}

// Whether a StatusNotifier watcher answers on the session bus.
bool watcherAnswers()
{
    return runTool("dbus-send",
                   {"--session", "--print-reply", "--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                    "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                    "string:ProtocolVersion"},
                   2000)
        .ok;
}

// The icon in a StatusNotifier tray bar: the middle of what differs from the bar's own
// colour (its far end, where no icon sits).
std::optional<QPoint> iconIn(const QImage& bar, QPoint barOrigin)
{
    const QRgb background = bar.pixel(bar.width() - 1, bar.height() / 2);
    QRect icon;
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            if (bar.pixel(x, y) != background)
                icon |= QRect(x, y, 1, 1);
    if (icon.isEmpty())
        return std::nullopt;
    return barOrigin + icon.center();
}

}  // namespace

class WaylandE2E : public QObject {
    Q_OBJECT

    XDisplay x_;
    std::unique_ptr<Child> weston_;
    QString westonSocket_ = QStringLiteral("corvanta-weston");
    QString opaqueSocket_ = QStringLiteral("corvanta-opaque");

    // Takes two looks at weston's output; true when they are the same, the scrolling
    // title of the window at `origin` aside. `output` is the second.
    static bool stillFor(QImage& output, QPoint origin)
    {
        const QImage first = westonOutput();
        QTest::qWait(200);
        output = westonOutput();
        return withoutTitle(first, origin) == withoutTitle(output, origin);
    }

    QProcessEnvironment westonClient() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("WAYLAND_DISPLAY", westonSocket_);
        return env;
    }

    // Waits until no window of the player shows at the root's top-left: neither in weston's
    // output nor as an X window over it. An X window that has gone leaves its pixels on
    // weston's window until weston repaints the part laid bare, and they read as a window
    // in weston's output.
    static bool windowGone()
    {
        return waitUntil([] { return !windowOrigin(westonOutput()); }, 5000, 100);
    }

    // Waits until the player's window shows in weston's output and nothing of it changes
    // between two looks (its first frames are in); its origin then.
    std::optional<QPoint> settledWindow(int ms = 10000)
    {
        std::optional<QPoint> origin;
        QImage last;
        waitUntil(
            [&] {
                const QImage output = westonOutput();
                origin = windowOrigin(output);
                if (!origin)
                    return false;
                const QImage still = withoutTitle(output, *origin);
                const bool same = still == last;
                last = still;
                return same;
            },
            ms, 200);
        return origin;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(!x_.windowManagerRunning(), "needs a session without a window manager (TS_NO_WM=1)");
        const QString ini = QDir::current().filePath("weston.ini");
        QFile config(ini);
        QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
        config.write("[core]\nidle-time=0\n"
                     "[shell]\nbackground-color=0xff20c040\npanel-position=none\nlocking=false\n"
                     "animation=none\nstartup-animation=none\nclose-animation=none\nfocus-animation=none\n");
        config.close();
        QFile::remove(runtimeSocket(westonSocket_));
        weston_ =
            std::make_unique<Child>(QStandardPaths::findExecutable("weston"),
                                    QStringList{"--backend=x11-backend.so", "--use-pixman", "--socket=" + westonSocket_,
                                                QStringLiteral("--width=%1").arg(kOutput.width()),
                                                QStringLiteral("--height=%1").arg(kOutput.height()), "--config=" + ini,
                                                "--log=" + QDir::current().filePath("weston.log")},
                                    QProcessEnvironment::systemEnvironment());
        const bool bare = waitUntil(
            [&] {
                parkPointer();
                const QImage output = westonOutput();
                return !output.isNull() && output.pixel(400, 300) == kDesktop && !windowOrigin(output);
            },
            15000, 100);
        if (!bare)
            keep(westonOutput(), "weston-start");
        QVERIFY2(bare, "weston's desktop did not show");
    }

    void cleanupTestCase() { weston_.reset(); }

    // The window in weston: no key-colour pixel on the output, every cut-away pixel of the
    // window's rectangle shows the desktop, and the kept pixels are those of the same
    // player on X11 (the scrolling title's box aside).
    void outlineShowsTheDesktop()
    {
        QImage x11Window;
        {
            Player onX(x_);
            QVERIFY2(onX.start(), "no X11 window of the player's size");
            QImage last;
            QVERIFY(waitUntil(
                [&] {
                    x11Window = withoutTitle(onX.shot(), {});
                    const bool same = x11Window == last;
                    last = x11Window;
                    return same;
                },
                5000, 200));
        }
        QVERIFY2(windowGone(), "the X11 window stayed on the screen");
        auto player = startPlayer({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + westonSocket_, "DISPLAY="});
        const std::optional<QPoint> origin = settledWindow();
        const QImage output = westonOutput();
        keep(output, "weston-output");
        QVERIFY2(origin, "no window in weston's output");
        QCOMPARE(keyPixels(output), 0);

        const QImage mask = reference::outlineMask(g::kWindow);
        int cutShown = 0, cutCovered = 0, keptDiffering = 0, compared = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const QPoint at = *origin + QPoint(x, y);
                if (!output.rect().contains(at) || kPointerBox.contains(at))
                    continue;
                const QRgb shown = output.pixel(at) & 0xFFFFFF;
                if (!mask.constScanLine(y)[x]) {
                    (shown == (kDesktop & 0xFFFFFF) ? cutShown : cutCovered) += 1;
                } else if (!g::kTitleArea.contains(x, y)) {
                    ++compared;
                    keptDiffering += shown != (x11Window.pixel(x, y) & 0xFFFFFF);
                }
            }
        }
        QVERIFY2(cutShown > 10000, qPrintable(QStringLiteral("only %1 cut-away pixels on the output").arg(cutShown)));
        QCOMPARE(cutCovered, 0);
        QVERIFY(compared > 90000);
        QCOMPARE(keptDiffering, 0);
    }

    // A press on the title strip and a drag move the window by the pointer's way, through
    // the compositor's move (the window cannot place itself on Wayland); a second drag
    // takes it back, so the first left no button held.
    void titleStripDragsTheWindow()
    {
        auto player = startPlayer({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + westonSocket_, "DISPLAY="});
        const std::optional<QPoint> start = settledWindow();
        QVERIFY2(start, "no window in weston's output");
        // Towards the middle of the output, so that the whole window stays on it.
        const QPoint way(start->x() > 200 ? -120 : 120, start->y() > 130 ? -70 : 70);
        for (const QPoint step : {way, -way}) {
            const std::optional<QPoint> before = settledWindow();
            QVERIFY(before);
            const QPoint from = *before + g::kTitleStrip;
            QVERIFY(pointer::drag({from, from + step / 4, from + step / 2, from + step}));
            QVERIFY(parkPointer());
            std::optional<QPoint> after;
            const bool moved = waitUntil([&] { return (after = settledWindow()) && *after != *before; }, 5000, 100);
            keep(westonOutput(), "weston-after-drag");
            QVERIFY2(moved, "the window did not move");
            QCOMPARE(*after - *before, step);
        }
    }

    // A press inside the outline stays with the player; a click on a cut-away part reaches
    // the window below (weston's click-dot demo, which draws its cross where it is clicked).
    // Weston places each new window at random, so the player is started anew (five times
    // at most) until a cut-away part of it lies over the click-dot field.
    void clicksPassTheCutAwayParts()
    {
        auto below =
            std::make_unique<Child>(QStandardPaths::findExecutable("weston-clickdot"), QStringList{}, westonClient());
        QVERIFY2(waitUntil([&] { return !coloured(westonOutput(), kClickDotField).isEmpty(); }, 10000, 200),
                 "no click-dot window");
        std::unique_ptr<Child> player;
        std::optional<QPoint> origin;
        std::optional<QPoint> through;  // a cut-away point with only the field round it
        QImage before;
        for (int launch = 0; launch < 5 && !through; ++launch) {
            player.reset();
            QVERIFY(waitUntil([&] { return !windowOrigin(westonOutput()); }, 5000, 100));
            player = startPlayer({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + westonSocket_});
            QVERIFY2(waitUntil([&] { return (origin = windowOrigin(westonOutput())).has_value(); }, 10000, 200),
                     "no window in weston's output");
            QVERIFY(waitUntil([&] { return stillFor(before, *origin); }, 5000, 0));
            through = fieldShowingThrough(before, *origin);
        }
        QVERIFY2(through, "the player never lay over the click-dot field");
        const QRect cross(*through - QPoint(kCrossReach, kCrossReach), QSize(2 * kCrossReach + 1, 2 * kCrossReach + 1));

        // First a press on the Play face, inside the outline: the pressed face shows, so
        // the player got it, and the window below drew nothing. (A click on the window below
        // would raise it over the player.)
        QImage pressedPlay = reference::faces(g::kTransportBox.size(), {{31, 90}, {0, 0}, {61, 121}});
        {
            // Weston draws its pointer over the face round the pressed point.
            QPainter uncompared(&pressedPlay);
            uncompared.setCompositionMode(QPainter::CompositionMode_Source);
            uncompared.fillRect(QRect(g::kPlay - g::kTransportBox.topLeft() - QPoint(8, 8), QSize(28, 36)),
                                Qt::transparent);
        }
        QVERIFY(pointer::press(*origin + g::kPlay));
        const bool pressed = waitUntil(
            [&] { return differingPixels(westonOutput(), *origin + g::kTransportBox.topLeft(), pressedPlay) == 0; },
            5000, 100);
        QVERIFY(pointer::release());
        QVERIFY(parkPointer());
        QVERIFY2(pressed, "the press inside the outline did not reach the player");
        QCOMPARE(westonOutput().copy(cross), before.copy(cross));

        QVERIFY(pointer::click(*through));
        QVERIFY(parkPointer());
        QVERIFY2(waitUntil([&] { return westonOutput().copy(cross) != before.copy(cross); }, 5000, 100),
                 "the click on the cut-away part did not reach the window below");
    }

    // Hidden to the tray and back. Where the desktop runs a StatusNotifier host (a
    // standalone tray bar on the X server, with its own watcher), the window hides and a
    // click on its icon there brings it back; where none runs, the window goes to a
    // taskbar entry (minimized), and a second launch brings it back all the same.
    void hideAndComeBack_data()
    {
        QTest::addColumn<bool>("trayHost");
        QTest::newRow("no tray: a second launch") << false;
        QTest::newRow("StatusNotifier tray: the icon") << true;
    }

    void hideAndComeBack()
    {
        QFETCH(bool, trayHost);
        std::unique_ptr<Child> watcher;
        std::unique_ptr<Child> tray;
        WindowId bar = 0;
        if (trayHost) {
            const QString watcherProgram = QStandardPaths::findExecutable("status-notifier-watcher");
            const QString host = QStandardPaths::findExecutable("gtk-sni-tray-standalone");
            QVERIFY2(!watcherProgram.isEmpty(), "no watcher: install haskell-status-notifier-item-utils");
            QVERIFY2(!host.isEmpty(), "no StatusNotifier tray: install haskell-gtk-sni-tray-utils");
            // The watcher first, answering on the bus, then the tray bar that registers
            // with it as the host (the bar's own --watcher races its registration).
            watcher = std::make_unique<Child>(watcherProgram, QStringList{}, QProcessEnvironment::systemEnvironment());
            QVERIFY2(waitUntil([&] { return watcherAnswers() || !watcher->running(); }, 10000) && watcher->running(),
                     "the StatusNotifier watcher did not answer");
            tray = std::make_unique<Child>(host, QStringList{"--bottom", "--size", "30"},
                                           QProcessEnvironment::systemEnvironment());
            QVERIFY2(waitUntil(
                         [&] {
                             const QList<WindowId> bars = x_.descendantsNamed(x_.root(), "gtk-sni-tray-standalone");
                             for (WindowId w : bars)
                                 if (x_.mapState(w) == MapState::Viewable && x_.geometry(w).width() > 100)
                                     bar = w;
                             return bar != 0 || !tray->running();
                         },
                         10000),
                     "the tray bar did not show");
            QVERIFY2(bar, "the tray bar's program ended");
        }
        const QStringList onWeston{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + westonSocket_};
        auto player = startPlayer(onWeston);
        std::optional<QPoint> origin = settledWindow();
        QVERIFY2(origin, "no window in weston's output");
        std::optional<QPoint> icon;
        if (trayHost)
            QVERIFY2(
                waitUntil(
                    [&] {
                        return (icon = iconIn(screenshot(x_.geometry(bar)), x_.geometry(bar).topLeft())).has_value();
                    },
                    10000, 200),
                "no icon in the tray bar");

        QVERIFY(pointer::click(*origin + g::kHide));
        QVERIFY(parkPointer());
        QVERIFY2(waitUntil([&] { return !windowOrigin(westonOutput()); }, 5000, 100), "the window did not go");
        QVERIFY(player->running());

        if (trayHost) {
            QVERIFY(pointer::click(*icon));
            QVERIFY(parkPointer());
        } else {
            auto second = startPlayer(onWeston);
            QVERIFY(waitUntil([&] { return !second->running(); }, 10000));
        }
        QVERIFY2(settledWindow(), "the window did not come back");
        QVERIFY(player->running());
    }

    // What the player runs on, with weston (alpha buffers) or a display that offers only
    // opaque ones, X at hand and the desktop saying it is a Wayland session.
    void platformForTheDisplay_data()
    {
        QTest::addColumn<QString>("qpaPlatform");
        QTest::addColumn<bool>("opaqueDisplay");
        QTest::addColumn<bool>("onX11");
        QTest::newRow("Wayland with alpha: native") << QString() << false << false;
        QTest::newRow("Wayland without alpha: X") << QString() << true << true;
        QTest::newRow("the user's xcb stands") << QStringLiteral("xcb") << false << true;
        QTest::newRow("the user's wayland stands") << QStringLiteral("wayland") << false << false;
    }

    void platformForTheDisplay()
    {
        QFETCH(QString, qpaPlatform);
        QFETCH(bool, opaqueDisplay);
        QFETCH(bool, onX11);
        std::unique_ptr<Child> opaque;
        if (opaqueDisplay) {
            QFile::remove(runtimeSocket(opaqueSocket_));
            opaque = std::make_unique<Child>(QStringLiteral(OPAQUE_COMPOSITOR), QStringList{opaqueSocket_},
                                             QProcessEnvironment::systemEnvironment());
            QVERIFY(waitUntil([&] { return QFile::exists(runtimeSocket(opaqueSocket_)); }, 5000));
        }
        // The last case's window, or what it left on weston's, is gone first.
        QVERIFY2(windowGone(), "the last window stayed on the screen");
        auto player = startPlayer({"QT_QPA_PLATFORM=" + qpaPlatform, "XDG_SESSION_TYPE=wayland",
                                   "WAYLAND_DISPLAY=" + (opaqueDisplay ? opaqueSocket_ : westonSocket_)});
        WindowId xWindow = 0;
        std::optional<QPoint> inWeston;
        QVERIFY2(waitUntil(
                     [&] {
                         // The picture first: an X window it shows was mapped before, so
                         // the X server lists it when asked next.
                         inWeston = windowOrigin(westonOutput());
                         xWindow = x_.viewableWindowOf(player->pid(), g::kWindow);
                         return xWindow || inWeston || !player->running();
                     },
                     10000, 200),
                 "the player showed no window anywhere");
        QVERIFY(player->running());
        // With no window manager an X window maps at the root's top-left, over weston's,
        // so only a native window is told by its place in weston's output.
        QCOMPARE(xWindow != 0, onX11);
        if (onX11)
            QVERIFY2(waitUntil([&] { return x_.shapeRectangles(xWindow).has_value(); }, 3000),
                     "the X window has no shape");
        else
            QVERIFY(inWeston);
    }

    // On an output of scale 2 the window shows the 2x artwork at the output's pixels and
    // its outline is cut at them: every device pixel the 2x outline cuts shows the desktop,
    // every one it keeps in the bare title bar the 2x artwork's own, and no key colour
    // shows. Last: it replaces the scale-1 weston with one of its own.
    void outlineAtScale2()
    {
        weston_.reset();
        const QString socket = QStringLiteral("corvanta-weston-x2");
        QFile::remove(runtimeSocket(socket));
        constexpr QSize kLogical{500, 380};  // 1000 x 760 pixels on the X screen
        Child weston(QStandardPaths::findExecutable("weston"),
                     {"--backend=x11-backend.so", "--use-pixman", "--scale=2", "--socket=" + socket,
                      QStringLiteral("--width=%1").arg(kLogical.width()),
                      QStringLiteral("--height=%1").arg(kLogical.height()),
                      "--config=" + QDir::current().filePath("weston.ini"),
                      "--log=" + QDir::current().filePath("weston-x2.log")},
                     QProcessEnvironment::systemEnvironment());
        // Weston draws its pointer where the last motion over its window left it: in the
        // output's bottom-right corner, left out of the comparison.
        const QRect outputRect(QPoint(0, 0), kLogical * 2);
        const QRect pointerBox(outputRect.bottomRight() - QPoint(47, 47), QSize(48, 48));
        const auto parkPointerX2 = [&] {
            return pointer::moveTo(outputRect.bottomRight() + QPoint(20, 5))
                   && pointer::moveTo(outputRect.bottomRight());
        };
        QVERIFY2(
            waitUntil([&] { return parkPointerX2() && screenshot(outputRect).pixel(10, 10) == kDesktop; }, 15000, 100),
            "weston's desktop did not show at scale 2");
        auto player = startPlayer({"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + socket, "DISPLAY="});

        const QImage art = reference::windowImage(g::kWindow, 2);
        const QImage mask = reference::outlineMask(g::kWindow, 2);
        // Where the window is: the place where the bare title bar shows the 2x artwork.
        std::vector<std::pair<QPoint, QRgb>> titleBar;
        for (int y = 36; y < 128; y += 5)
            for (int x = 44; x < 340; x += 7)
                if (mask.constScanLine(y)[x])
                    titleBar.emplace_back(QPoint(x, y), art.pixel(x, y) & 0xFFFFFF);
        const auto originIn = [&](const QImage& output) -> std::optional<QPoint> {
            for (int top = 0; top + 80 <= output.height(); ++top)
                for (int left = 0; left + 200 <= output.width(); ++left)
                    if (std::all_of(titleBar.begin(), titleBar.end(), [&](const auto& sample) {
                            const QPoint at = QPoint(left, top) + sample.first;
                            return output.rect().contains(at) && (output.pixel(at) & 0xFFFFFF) == sample.second;
                        }))
                        return QPoint(left, top);
            return std::nullopt;
        };
        QImage output;
        std::optional<QPoint> origin;
        QVERIFY2(waitUntil(
                     [&] {
                         output = screenshot(outputRect).convertToFormat(QImage::Format_RGB32);
                         return (origin = originIn(output)).has_value();
                     },
                     10000, 200),
                 "no window showing the 2x artwork in weston's output");
        QTest::qWait(300);  // its first frames in
        QVERIFY(parkPointerX2());
        QTest::qWait(100);
        output = screenshot(outputRect).convertToFormat(QImage::Format_RGB32);
        keep(output, "weston-x2-output");
        QCOMPARE(keyPixels(output), 0);
        int cutShown = 0, cutCovered = 0, titleDiffering = 0, titleCompared = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const QPoint at = *origin + QPoint(x, y);
                if (!output.rect().contains(at) || pointerBox.contains(at))
                    continue;
                const QRgb shown = output.pixel(at) & 0xFFFFFF;
                if (!mask.constScanLine(y)[x]) {
                    (shown == (kDesktop & 0xFFFFFF) ? cutShown : cutCovered) += 1;
                } else if (x >= 44 && x < 340 && y >= 36 && y < 128) {
                    ++titleCompared;
                    titleDiffering += shown != (art.pixel(x, y) & 0xFFFFFF);
                }
            }
        }
        QVERIFY2(cutShown > 10000, qPrintable(QStringLiteral("only %1 cut-away pixels on the output").arg(cutShown)));
        QCOMPARE(cutCovered, 0);
        QVERIFY(titleCompared > 10000);
        QCOMPARE(titleDiffering, 0);
    }
};

int main(int argc, char* argv[])
{
    if (QStandardPaths::findExecutable("weston").isEmpty()) {
        std::puts("SKIP: weston is not installed (Debian package weston); no compositor to test on");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    WaylandE2E test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wayland_e2e.moc"
