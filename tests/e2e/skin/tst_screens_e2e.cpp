// The window following the device pixel ratio of the screen it is on, seen from outside.
// The session's screen is two monitors side by side, LEFT and RIGHT (TS_MONITORS), and the
// player is told to scale RIGHT by 2. Started on LEFT, dragged by its title strip onto
// RIGHT and back, it shows on each the artwork and the faces of that scale at the screen's
// pixels, and its X shape is that scale's outline. Runs in a session whose root is painted
// TS_ROOT_COLOR.
#include "E2eMain.h"
#include "Geometry.h"
#include "Player.h"
#include "Pointer.h"
#include "Reference.h"
#include "Screenshot.h"
#include "ShapeMask.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QTest>

using namespace e2e;
namespace g = e2e::geometry;

namespace {

constexpr QRect kLeftMonitor{0, 0, 1024, 768};
constexpr QRect kRightMonitor{1024, 0, 1024, 768};

// What the window shows at `scale` where no control covers it or what a control shows is
// known: every device pixel of the bare title bar left of the radio icon (under the
// transparent drag strip) kept by the outline, and the released transport faces. The
// pixels that differ, "" when none do.
QString offThePicture(const QImage& shot, int scale)
{
    const QImage mask = reference::outlineMask(g::kWindow, scale);
    const QImage art = reference::windowImage(g::kWindow, scale);
    int artOff = 0;
    for (int y = 18 * scale; y < 64 * scale; ++y)
        for (int x = 22 * scale; x < 170 * scale; ++x)
            artOff += mask.constScanLine(y)[x] && (shot.pixel(x, y) & 0xFFFFFF) != (art.pixel(x, y) & 0xFFFFFF);
    const int facesOff =
        differingPixels(shot, g::kTransportBox.topLeft() * scale, reference::transportFaces("released", scale));
    if (artOff == 0 && facesOff == 0)
        return {};
    return QStringLiteral("title bar pixels off the artwork: %1; transport face pixels off the strip: %2")
        .arg(artOff)
        .arg(facesOff);
}

// The window's X shape against the outline of the artwork at `scale`, at device pixels:
// "" when they are the same. Above 1 not every rectangle lies on the 1x pixels.
QString offTheOutline(XDisplay& x, WindowId window, int scale)
{
    const std::optional<QList<QRect>> rects = x.shapeRectangles(window);
    if (!rects)
        return QStringLiteral("no bounding shape");
    const QImage expected = reference::outlineMask(g::kWindow, scale);
    const int differing = differingMaskPixels(coverage(*rects, expected.size()), expected);
    if (differing || covered(*rects) != reference::keptPixels(expected))
        return QStringLiteral("shape pixels off the outline: %1; covered %2 of %3")
            .arg(differing)
            .arg(covered(*rects))
            .arg(reference::keptPixels(expected));
    const bool offGrid = std::any_of(rects->begin(), rects->end(), [scale](const QRect& r) {
        return r.x() % scale || r.y() % scale || r.width() % scale || r.height() % scale;
    });
    if (scale > 1 && !offGrid)
        return QStringLiteral("every rectangle of the shape lies on the 1x pixels");
    return {};
}

}  // namespace

class ScreensE2E : public QObject {
    Q_OBJECT

    XDisplay x_;

    // Drags the window by its title strip until its top-left corner is at `to`, in steps of
    // at most 50 screen pixels.
    static bool dragTo(Player& player, int scale, QPoint to)
    {
        const QPoint from = player.origin();
        const QPoint grip = from + g::kTitleStrip * scale;
        const QPoint way = to - from;
        const int steps = std::max(1, (std::max(std::abs(way.x()), std::abs(way.y())) + 49) / 50);
        QList<QPoint> path{grip, grip + QPoint(1, 1)};  // the move begins with the first step
        for (int i = 1; i <= steps; ++i)
            path.push_back(grip + way * i / steps);
        return pointer::drag(path);
    }

    // Waits until the window lies on `monitor` at `scale`'s size, shows that scale's
    // pictures and has its outline; what is off then, "" when nothing is.
    QString settleOn(Player& player, const QRect& monitor, int scale, const QString& name)
    {
        QString off;
        QImage shot;
        const bool settled = waitUntil(
            [&] {
                const QRect at = player.geometry();
                if (at.size() != g::kWindow * scale || !monitor.contains(at)) {
                    off = QStringLiteral("the window is at %1,%2 %3x%4")
                              .arg(at.x())
                              .arg(at.y())
                              .arg(at.width())
                              .arg(at.height());
                    return false;
                }
                shot = player.shot();
                off = offTheOutline(x_, player.window(), scale);
                if (off.isEmpty())
                    off = offThePicture(shot, scale);
                return off.isEmpty();
            },
            4000, 100);
        if (!settled && !shot.isNull())
            keep(shot, name);
        return off;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(x_.screenSize() == QSize(2048, 768), "needs a session with TS_MONITORS=\"LEFT RIGHT\"");
        QVERIFY2(x_.windowManagerRunning(), "needs a window manager for the drag");
    }

    // Onto the screen of ratio 2 the window keeps its logical size, at twice the pixels,
    // and takes the 2x pictures and outline; a press there shows the 2x strip's face. Back
    // on the screen of ratio 1 it is the 1x window again.
    void followsTheScreensRatio()
    {
        Player player(x_, {QStringLiteral("QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2")});
        QVERIFY(player.start());
        QString off = settleOn(player, kLeftMonitor, 1, "started");
        QVERIFY2(off.isEmpty(), qPrintable("started on LEFT: " + off));

        QVERIFY(dragTo(player, 1, kRightMonitor.topLeft() + QPoint(100, 50)));
        off = settleOn(player, kRightMonitor, 2, "on-right");
        QVERIFY2(off.isEmpty(), qPrintable("dragged onto RIGHT: " + off));

        const QPoint box = g::kTransportBox.topLeft() * 2;
        QVERIFY(pointer::press(player.origin() + g::kPlay * 2));
        int differing = -1;
        waitUntil(
            [&] {
                return (differing = differingPixels(player.shot(), box, reference::transportFaces("Play", 2))) == 0;
            },
            2000, 50);
        QVERIFY(pointer::release());
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("Play held on RIGHT: %1 pixels off the 2x strip's face").arg(differing)));

        QVERIFY(dragTo(player, 2, kLeftMonitor.topLeft() + QPoint(100, 50)));
        off = settleOn(player, kLeftMonitor, 1, "back-on-left");
        QVERIFY2(off.isEmpty(), qPrintable("dragged back onto LEFT: " + off));
        QVERIFY(player.running());
    }
};

E2E_MAIN(ScreensE2E)
#include "tst_screens_e2e.moc"
