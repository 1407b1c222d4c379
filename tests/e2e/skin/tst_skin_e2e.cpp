// The skin of the built player seen from outside: the window's X shape against the
// artwork's key pixels, the root showing through the cut-away parts, clicks there going
// past the player, the same at a scale factor of 2, and the transport and pause faces on
// press and release. Runs in a session whose root is painted TS_ROOT_COLOR.
#include "E2eMain.h"
#include "Fixtures.h"
#include "Geometry.h"
#include "OpenDialog.h"
#include "Player.h"
#include "Pointer.h"
#include "Reference.h"
#include "Screenshot.h"
#include "ShapeMask.h"
#include "Wait.h"
#include "XDisplay.h"

#include <QColor>
#include <QTest>

using namespace e2e;
namespace g = e2e::geometry;

namespace {

QRgb rootColour()
{
    return QColor(QString::fromLatin1(qgetenv("TS_ROOT_COLOR"))).rgb();
}

// The top-left 28x38 of a face, as the pause box's drawing area shows it.
QImage pauseFace(bool pressed, int scale)
{
    return reference::faces({28, 38}, {{0, pressed ? 211 : 181}}, scale);
}

QStringList scaleFactor(double scale)
{
    return scale == 1 ? QStringList{} : QStringList{QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)};
}

// The logical pixels on the artwork's curved edges: kept pixels beside a cut one inside the
// rounded corners of the title bar and the body (15 x 15 squares).
QList<QPoint> curvedEdge(const QImage& mask)
{
    const QRect corners[] = {{17, 14, 15, 15},  {322, 14, 15, 15}, {17, 54, 15, 15},
                             {322, 54, 15, 15}, {17, 76, 15, 15},  {17, 309, 15, 15}};
    const auto kept = [&](int x, int y) { return mask.rect().contains(x, y) && mask.constScanLine(y)[x] != 0; };
    QList<QPoint> edge;
    for (const QRect& c : corners)
        for (int y = c.top(); y <= c.bottom(); ++y)
            for (int x = c.left(); x <= c.right(); ++x)
                if (kept(x, y) && (!kept(x - 1, y) || !kept(x + 1, y) || !kept(x, y - 1) || !kept(x, y + 1)))
                    edge.push_back({x, y});
    return edge;
}

}  // namespace

class SkinE2E : public QObject {
    Q_OBJECT

    XDisplay x_;

    // Waits until the window's area at `at` shows `expected`; the differing pixels then.
    int settleTo(Player& player, QPoint at, const QImage& expected, int ms = 2000)
    {
        int differing = -1;
        waitUntil([&] { return (differing = differingPixels(player.shot(), at, expected)) == 0; }, ms, 50);
        return differing;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(x_.isOpen(), "no X server: run inside tests/session.sh");
        QVERIFY2(!qEnvironmentVariableIsEmpty("TS_ROOT_COLOR"), "needs a session with TS_ROOT_COLOR");
        QVERIFY(!reference::artwork().isNull());
    }

    // The X shape covers exactly the pixels of the persistent image that are not the key
    // colour: the artwork over magenta, cropped to the window. At a scale factor of 2 or 3
    // the outline of that scale's artwork, at the device's pixels: not the 1x outline with
    // every pixel doubled, so not every rectangle has a size and place of whole pixels of 1x.
    void outlineIsTheArtwork_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("QT_SCALE_FACTOR=2") << 2;
        QTest::newRow("QT_SCALE_FACTOR=3") << 3;
    }

    void outlineIsTheArtwork()
    {
        QFETCH(int, scale);
        Player player(x_, scaleFactor(scale), scale);
        QVERIFY2(player.start(), "no window of the player's size");
        const QImage expected = reference::outlineMask(g::kWindow, scale);
        const int kept = reference::keptPixels(expected);
        QVERIFY(kept > 0 && kept < expected.width() * expected.height());

        std::optional<QList<QRect>> rects;
        QVERIFY2(waitUntil([&] { return (rects = x_.shapeRectangles(player.window())).has_value(); }, 3000),
                 "the window has no bounding shape");
        const QImage shape = coverage(*rects, expected.size());
        const int differing = differingMaskPixels(shape, expected);
        if (differing)
            keep(shape, QStringLiteral("shape-x%1").arg(scale));
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ; shape covers %2, artwork keeps %3")
                                                .arg(differing)
                                                .arg(covered(*rects))
                                                .arg(kept)));
        // No rectangle reaches past the window or overlaps another.
        QCOMPARE(covered(*rects), kept);
        if (scale > 1) {
            const bool offGrid = std::any_of(rects->begin(), rects->end(), [scale](const QRect& r) {
                return r.x() % scale || r.y() % scale || r.width() % scale || r.height() % scale;
            });
            QVERIFY2(offGrid, "every rectangle of the shape lies on the 1x pixels");
        }
    }

    // Between the scales the pictures are drawn at, the X shape is the outline at the
    // screen's pixels, within one device pixel of the 1x outline's edge there; at 1.5, that
    // scale's artwork's outline exactly.
    void outlineBetweenScales_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("QT_SCALE_FACTOR=1.25") << 1.25;
        QTest::newRow("QT_SCALE_FACTOR=1.5") << 1.5;
    }

    void outlineBetweenScales()
    {
        QFETCH(double, scale);
        Player player(x_, scaleFactor(scale), scale);
        QVERIFY2(player.start(), "no window of the player's size");
        const QImage logical = reference::outlineMask(g::kWindow);
        const QSize size(int(std::ceil(g::kWindow.width() * scale)), int(std::ceil(g::kWindow.height() * scale)));
        QImage near(size, QImage::Format_Grayscale8);  // the 1x outline at device pixels
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                near.scanLine(y)[x] = logical.constScanLine(
                    std::min(logical.height() - 1,
                             int((y + 0.5) / scale)))[std::min(logical.width() - 1, int((x + 0.5) / scale))];
        const auto onEdge = [&](int x, int y) {
            const bool kept = near.constScanLine(y)[x] != 0;
            for (int j = std::max(0, y - 1); j <= std::min(size.height() - 1, y + 1); ++j)
                for (int i = std::max(0, x - 1); i <= std::min(size.width() - 1, x + 1); ++i)
                    if ((near.constScanLine(j)[i] != 0) != kept)
                        return true;
            return false;
        };
        std::optional<QList<QRect>> rects;
        QVERIFY2(waitUntil([&] { return (rects = x_.shapeRectangles(player.window())).has_value(); }, 3000),
                 "the window has no bounding shape");
        const QImage shape = coverage(*rects, size);
        int off = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                off += (shape.constScanLine(y)[x] != 0) != (near.constScanLine(y)[x] != 0) && !onEdge(x, y);
        if (off)
            keep(shape, QStringLiteral("shape-x%1").arg(scale));
        QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 device pixels off the outline's edge").arg(off)));
        if (scale == 1.5)
            QCOMPARE(differingMaskPixels(shape, reference::outlineMask(g::kWindow, scale)), 0);
    }

    // On a coloured root: every cut-away pixel of the window's rectangle shows the root
    // colour, the outline shows none of it, and no magenta shows anywhere on the screen.
    // The bare title bar shows the artwork's own pixels: at 2 and 3 those of that scale's
    // artwork, every device pixel.
    void rootShowsThrough_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("QT_SCALE_FACTOR=2") << 2;
        QTest::newRow("QT_SCALE_FACTOR=3") << 3;
    }

    void rootShowsThrough()
    {
        QFETCH(int, scale);
        Player player(x_, scaleFactor(scale), scale);
        QVERIFY(player.start());
        const QImage mask = reference::outlineMask(g::kWindow, scale);
        const QImage art = reference::windowImage(g::kWindow, scale);
        const QRgb root = rootColour();
        const QRect window = player.geometry();
        // The first paint may come after the map.
        QImage screen;
        int wrongCut = 0, rootInOutline = 0, magenta = 0, artOff = 0, artCompared = 0;
        auto measure = [&] {
            screen = screenshot();
            wrongCut = rootInOutline = magenta = artOff = artCompared = 0;
            for (int y = 0; y < screen.height(); ++y) {
                for (int x = 0; x < screen.width(); ++x) {
                    const QRgb p = screen.pixel(x, y) & 0xFFFFFF;
                    magenta += p == (reference::kKey & 0xFFFFFF);
                    const QPoint w = QPoint(x, y) - window.topLeft();
                    if (!mask.rect().contains(w))
                        continue;
                    const bool kept = mask.constScanLine(w.y())[w.x()] != 0;
                    if (!kept)
                        wrongCut += p != (root & 0xFFFFFF);
                    else
                        rootInOutline += p == (root & 0xFFFFFF);
                }
            }
            // The title bar left of the radio icon (under the transparent drag strip).
            for (int y = 18 * scale; y < 64 * scale; ++y) {
                for (int x = 22 * scale; x < 170 * scale; ++x) {
                    if (!mask.constScanLine(y)[x])
                        continue;
                    ++artCompared;
                    artOff +=
                        (screen.pixel(window.topLeft() + QPoint(x, y)) & 0xFFFFFF) != (art.pixel(x, y) & 0xFFFFFF);
                }
            }
            return wrongCut == 0 && rootInOutline == 0 && magenta == 0 && artOff == 0;
        };
        const bool ok = waitUntil(measure, 3000, 100);
        if (!ok)
            keep(screen, QStringLiteral("root-x%1").arg(scale));
        QVERIFY2(ok,
                 qPrintable(QStringLiteral("cut-away pixels not showing the root: %1; outline pixels showing it: %2; "
                                           "magenta on screen: %3; title bar pixels off the artwork: %4 of %5")
                                .arg(wrongCut)
                                .arg(rootInOutline)
                                .arg(magenta)
                                .arg(artOff)
                                .arg(artCompared)));
    }

    // Along the rounded corners the outline's edge runs through the screen's pixels: the
    // square of device pixels under a logical pixel on the edge is mostly not a block of
    // one colour, the 1x outline stepped up, but shows the root on part of it or several
    // colours of the artwork. (A 1x picture scaled up shows a block at every one of them;
    // at 3x a square may lie wholly inside the outline's dark rim, so a quarter may be.)
    void curvedEdgeAtDevicePixels_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("QT_SCALE_FACTOR=2") << 2;
        QTest::newRow("QT_SCALE_FACTOR=3") << 3;
    }

    void curvedEdgeAtDevicePixels()
    {
        QFETCH(int, scale);
        Player player(x_, scaleFactor(scale), scale);
        QVERIFY(player.start());
        const QList<QPoint> edge = curvedEdge(reference::outlineMask(g::kWindow));
        QVERIFY(edge.size() > 50);
        int blocks = 0;
        const auto measure = [&] {
            const QImage shot = player.shot();
            blocks = 0;
            for (const QPoint w : edge) {
                const QRgb first = shot.pixel(w * scale);
                bool one = true;
                for (int j = 0; j < scale; ++j)
                    for (int i = 0; i < scale; ++i)
                        one = one && shot.pixel(w * scale + QPoint(i, j)) == first;
                blocks += one;
            }
            return blocks * 4 <= int(edge.size());
        };
        const bool ok = waitUntil(measure, 3000, 100);
        if (!ok)
            keep(player.shot(), QStringLiteral("edge-x%1").arg(scale));
        QVERIFY2(ok, qPrintable(QStringLiteral("%1 of the %2 squares on the curved edge are blocks of one colour")
                                    .arg(blocks)
                                    .arg(edge.size())));
    }

    // Between the scales the knob moves along its groove over the readout strip's picture
    // drawn down from the 1.5 pictures (at 1.5 at their own pixels) and leaves nothing
    // behind: along the groove, away from its ends and from where the knob is now, every
    // column of the knob's rows is the same as the groove's column at its right end, in
    // every shot while the knob moves.
    void knobLeavesNoStrayPixels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("QT_SCALE_FACTOR=1.25") << 1.25;
        QTest::newRow("QT_SCALE_FACTOR=1.5") << 1.5;
    }

    void knobLeavesNoStrayPixels()
    {
        QFETCH(double, scale);
        const QString file = fixtures::e2eFile("steps.mp3");
        QVERIFY2(fixtures::exists(file), "no e2e fixtures");
        Player player(x_, scaleFactor(scale), scale);
        player.setArguments({file});
        QVERIFY(player.start());
        const auto device = [scale](double v) { return int(std::ceil(v * scale)); };
        // The knob's rows above the elapsed time's box (from row 288), and the groove's
        // columns clear of its rounded ends.
        const int top = device(277), bottom = int(std::floor(288 * scale)) - 1;
        const int left = device(133), right = int(std::floor(293 * scale)) - 1;
        const auto knobIsRed = [](QRgb c) { return qRed(c) > qGreen(c) + 60 && qRed(c) > qBlue(c) + 40; };
        int moved = 0, stray = 0;
        std::optional<int> firstKnob;
        for (int shots = 0; shots < 20; ++shots) {
            QTest::qWait(250);
            const QImage shot = player.shot();
            int knobFrom = shot.width(), knobTo = -1;
            for (int x = left - device(30); x <= right + device(30); ++x)
                for (int y = top; y <= bottom; ++y)
                    if (shot.rect().contains(x, y) && knobIsRed(shot.pixel(x, y))) {
                        knobFrom = std::min(knobFrom, x);
                        knobTo = std::max(knobTo, x);
                    }
            if (knobTo < 0)
                continue;
            if (!firstKnob)
                firstKnob = knobFrom;
            moved = std::max(moved, knobFrom - *firstKnob);
            const int model = right;  // the knob reaches it only at the file's end
            for (int x = left; x <= right; ++x) {
                if (x >= knobFrom - 2 && x <= knobTo + 2)
                    continue;
                for (int y = top; y <= bottom; ++y)
                    stray += shot.pixel(x, y) != shot.pixel(model, y);
            }
            if (stray) {
                keep(shot, QStringLiteral("knob-x%1").arg(scale));
                break;
            }
        }
        QVERIFY2(moved >= device(5), qPrintable(QStringLiteral("the knob moved %1 device pixels").arg(moved)));
        QVERIFY2(stray == 0, qPrintable(QStringLiteral("%1 stray pixels along the groove").arg(stray)));
    }

    // A click on a cut-away part reaches whatever lies below the player (here a window of
    // the test's own at the bottom of the stack); a click on the outline does not.
    void clicksInCutAwayPassThrough()
    {
        Player player(x_);
        QVERIFY(player.start());
        const QImage mask = reference::outlineMask(g::kWindow);
        QVERIFY(!mask.pixelColor(g::kCutTopLeft).value() && !mask.pixelColor(g::kCutTitleGap).value());
        QVERIFY(mask.pixelColor(g::kBareSurface).value());
        ClickCatcher below(x_, player.geometry());
        QTest::qWait(200);
        below.takePresses();
        const QPoint startedAt = player.origin();

        QVERIFY(player.click(g::kCutTopLeft));
        QVERIFY(player.click(g::kCutTitleGap));
        const QList<QPoint> through = below.takePresses();
        QCOMPARE(through, (QList<QPoint>{player.at(g::kCutTopLeft), player.at(g::kCutTitleGap)}));

        QVERIFY(player.click(g::kBareSurface));
        QCOMPARE(below.takePresses(), QList<QPoint>{});
        QVERIFY(player.running());
        QCOMPARE(player.origin(), startedAt);
    }

    // At 2 the cut is at device pixels: a click on a device pixel cut away by the 2x
    // outline, though its logical pixel is kept at 1x, reaches the window below; one on a
    // kept device pixel whose logical pixel is cut at 1x does not.
    void clicksOnCutDevicePixelsPassThrough()
    {
        Player player(x_, scaleFactor(2), 2);
        QVERIFY(player.start());
        const QImage logical = reference::outlineMask(g::kWindow);
        const QImage device = reference::outlineMask(g::kWindow, 2);
        // The first of each kind in the title bar's top-left corner.
        std::optional<QPoint> cutInKept, keptInCut;
        for (int y = 14 * 2; y < 30 * 2; ++y)
            for (int x = 17 * 2; x < 32 * 2; ++x) {
                const bool keptThere = device.constScanLine(y)[x] != 0;
                const bool keptAt1x = logical.constScanLine(y / 2)[x / 2] != 0;
                if (!keptThere && keptAt1x && !cutInKept)
                    cutInKept = QPoint(x, y);
                if (keptThere && !keptAt1x && !keptInCut)
                    keptInCut = QPoint(x, y);
            }
        QVERIFY2(cutInKept, "the 2x outline cuts no device pixel the 1x one keeps there");
        ClickCatcher below(x_, player.geometry());
        QTest::qWait(200);
        below.takePresses();
        const QPoint through = player.origin() + *cutInKept;
        QVERIFY(pointer::click(through));
        QCOMPARE(below.takePresses(), QList<QPoint>{through});
        if (keptInCut) {
            QVERIFY(pointer::click(player.origin() + *keptInCut));
            QCOMPARE(below.takePresses(), QList<QPoint>{});
        }
        QVERIFY(player.running());
    }

    // A left press held on a transport or pause button shows its pressed layout; the
    // release brings back the released faces. Column 30 of the transport box shows its
    // background in most layouts and is not compared.
    // At a scale factor of 2 the faces are the 2x strip's, at its own pixels.
    void facesOnPressAndRelease_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("scale");
        QTest::newRow("Play") << "Play" << 1;
        QTest::newRow("Stop") << "Stop" << 1;
        QTest::newRow("Open") << "Open" << 1;
        QTest::newRow("Pause") << "Pause" << 1;
        QTest::newRow("Play QT_SCALE_FACTOR=2") << "Play" << 2;
        QTest::newRow("Pause QT_SCALE_FACTOR=2") << "Pause" << 2;
    }

    void facesOnPressAndRelease()
    {
        QFETCH(QString, button);
        QFETCH(int, scale);
        Player player(x_, scaleFactor(scale), scale);
        QVERIFY(player.start());
        const bool pause = button == "Pause";
        const QPoint box = (pause ? g::kPauseBoxArea.topLeft() : g::kTransportBox.topLeft()) * scale;
        const QImage released = pause ? pauseFace(false, scale) : reference::transportFaces("released", scale);
        const QImage pressed = pause ? pauseFace(true, scale) : reference::transportFaces(button, scale);
        const QPoint target = button == "Open"   ? g::kOpen
                              : button == "Play" ? g::kPlay
                              : button == "Stop" ? g::kStop
                                                 : g::kPause;

        int differing = settleTo(player, box, released);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("startup faces: %1 pixels differ").arg(differing)));
        QVERIFY(pointer::press(player.at(target)));
        differing = settleTo(player, box, pressed);
        if (differing)
            keep(player.shot(), "pressed-" + button);
        QVERIFY(pointer::release());
        QVERIFY2(differing == 0,
                 qPrintable(QStringLiteral("held: %1 pixels differ from the pressed layout").arg(differing)));
        // The click after the release on Open shows the dialog over the window: the faces are
        // looked at once it is gone.
        if (button == "Open")
            QVERIFY2(openDialog::cancel(), "the click on Open showed no \"Open File\" dialog");
        differing = settleTo(player, box, released);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("released: %1 pixels differ").arg(differing)));
    }
};

E2E_MAIN(SkinE2E)
#include "tst_skin_e2e.moc"
