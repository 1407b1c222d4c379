/*
 * Checks how button faces are cut from one wide strip image into small boxes, and which face a
 * mouse press selects. A typical test builds fake boxes and a faces object over them, paints the
 * startup faces, sends mouse events and compares the box's image with one that expectedBox
 * composes from a Layout. Each strip pixel has its own colour, so a face taken one column off
 * fails the comparison. The selection is read back separately, because the released picture is the
 * same after Open, Play and Stop.
 */
#include "FaceImages.h"
#include "FakeFaceBox.h"
#include "skin/BalanceFaces.h"
#include "skin/SpriteStrip.h"
#include "skin/TransportFaces.h"

#include "controls/PictureBox.h"

#include <QTest>

namespace {

// Mouse buttons as the platform numbers them.
constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

// Each placement is the column in the box, then the column in the strip; expectedBox paints later
// ones over earlier ones. The released Open, Play and Stop faces start at strip columns 0, 61 and
// 121.
const Layout kReleased{{0, 0}, {31, 61}, {61, 121}};
// With Open pressed the other two faces start one column further left. Play still begins at strip
// column 61, so its picture shifts, while Stop begins at 120 and its picture stays: box column 61
// shows strip column 121 here as in kReleased. Box column 30 is covered, so no background shows
// there.
const Layout kOpenPressed{{0, 30}, {30, 61}, {60, 120}};
const Layout kPlayPressed{{0, 0}, {31, 90}, {61, 121}};
const Layout kStopPressed{{0, 0}, {31, 61}, {61, 150}};

// A pressed balance face lies 30 strip columns after its released one: R at 241 and 271, C at 301
// and 331, L at 361 and 391.
const Layout kRPressed{{0, 271}, {31, 301}, {61, 361}};
const Layout kCPressed{{0, 241}, {31, 331}, {61, 361}};
const Layout kLPressed{{0, 241}, {31, 301}, {61, 391}};

constexpr QSize kTransportArea(90, 40);
constexpr QSize kPauseArea(28, 38);
constexpr QSize kBalanceArea(88, 38);

// One mouse event of a test row. The position is a double because rows also probe points between
// two columns, such as 30.5; a release carries 0, which transportSequences does not read.
struct Event {
    enum Kind { Press, Release } kind;
    int button;
    double x;
};
using Events = QList<Event>;
Event press(double x, int button = kLeft)
{
    return {Event::Press, button, x};
}
Event release(int button = kLeft)
{
    return {Event::Release, button, 0};
}

// Text instead of the enum lets a row state its expectation as a string, with "none" for the empty
// optional, and lets a failed QCOMPARE print both sides.
QString nameOf(std::optional<skin::TransportButton> button)
{
    if (!button)
        return "none";
    switch (*button) {
    case skin::TransportButton::Open: return "Open";
    case skin::TransportButton::Play: return "Play";
    case skin::TransportButton::Stop: return "Stop";
    }
    return "?";
}

QString nameOf(std::optional<skin::BalanceFace> face)
{
    if (!face)
        return "none";
    switch (*face) {
    case skin::BalanceFace::Right: return "R";
    case skin::BalanceFace::Centre: return "C";
    case skin::BalanceFace::Left: return "L";
    }
    return "?";
}

// Column 30 of a box whose faces sit at 0, 31 and 61 shows the background.
bool gapIsBackground(FakeFaceBox& box)
{
    // expectedBox paints skin::kFaceWidth columns for a face, so if that constant grew to 31 the
    // expected picture would cover column 30 too. This check does not depend on the constant.
    for (int y = 0; y < box.image().height(); ++y)
        if (box.image().pixel(30, y) != box.back())
            return false;
    return true;
}

}  // namespace

// QTest carries column values in a QVariant, which needs both list types known to the meta-type
// system. The macro has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Events)

class TestFaces : public QObject {
    Q_OBJECT
private slots:
    void copyFaceIsASourceCopyClippedToTheTarget();
    void transportStartupFaces();
    void transportSequences_data();
    void transportSequences();
    void releaseWithoutPressTouchesNothing();
    void pauseFaces();
    void throughThePlatformPictureBox();
    void balanceStartupFaces();
    void balancePresses_data();
    void balancePresses();

private:
    const QImage strip_ = syntheticStrip();
    const QColor transportBack_{0, 0, 1};
    const QColor pauseBack_{0, 0, 2};
    const QColor balanceBack_{0, 0, 7};
};

// The source has alpha 0, so blending would leave the grey target unchanged, whereas a copy
// replaces it with the transparent value. The face goes to column 5: column 4 must stay grey, and
// the far corner (27, 37) must be filled although the face reaches past the target's edge.
void TestFaces::copyFaceIsASourceCopyClippedToTheTarget()
{
    // A strip with transparent pixels: a source copy puts them as they are, no blending.
    QImage strip(skin::kStripWidth, skin::kFaceHeight, QImage::Format_ARGB32);
    strip.fill(qRgba(10, 20, 30, 0));
    QImage target(28, 38, QImage::Format_ARGB32);
    target.fill(qRgba(200, 200, 200, 255));
    skin::copyFace(target, strip, 5, 0);
    QCOMPARE(target.pixel(4, 0), qRgba(200, 200, 200, 255));
    QCOMPARE(target.pixel(5, 0), qRgba(10, 20, 30, 0));
    QCOMPARE(target.pixel(27, 37), qRgba(10, 20, 30, 0));
}

void TestFaces::transportStartupFaces()
{
    FakeFaceBox transportBox(kTransportArea, transportBack_);
    FakeFaceBox pauseBox(kPauseArea, pauseBack_);
    skin::TransportFaces faces(transportBox, pauseBox, strip_);
    faces.paintStartup();

    QCOMPARE(transportBox.image(), expectedBox(kReleased, kTransportArea, transportBox.back(), strip_));
    // The pause box shows the top-left 28 x 38 of the face.
    QCOMPARE(pauseBox.image(), expectedBox({{0, 181}}, kPauseArea, pauseBox.back(), strip_));
    QCOMPARE(transportBox.clears + pauseBox.clears, 0);
    QVERIFY(transportBox.refreshes > 0 && pauseBox.refreshes > 0);
    QCOMPARE(nameOf(faces.pressed()), QString("none"));
}

void TestFaces::transportSequences_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("pressed");  // the button the next click runs

    // One press: the zones, both ends of each included.
    QTest::newRow("press x=0: Open") << Events{press(0)} << kOpenPressed << "Open";
    QTest::newRow("press x=30: Open") << Events{press(30)} << kOpenPressed << "Open";
    QTest::newRow("press x=31: Play") << Events{press(31)} << kPlayPressed << "Play";
    QTest::newRow("press x=60: Play") << Events{press(60)} << kPlayPressed << "Play";
    QTest::newRow("press x=61: Stop") << Events{press(61)} << kStopPressed << "Stop";
    QTest::newRow("press x=89: Stop") << Events{press(89)} << kStopPressed << "Stop";
    // Position 90 is one past the last drawn column, 89, yet still counts as Stop because the zone
    // includes its end; 90.5 is already outside.
    QTest::newRow("press x=90: Stop") << Events{press(90)} << kStopPressed << "Stop";
    QTest::newRow("left of the box: nothing") << Events{press(-1)} << kReleased << "none";
    QTest::newRow("right of the box: nothing") << Events{press(90.5)} << kReleased << "none";
    QTest::newRow("right button press: nothing") << Events{press(31, kRight)} << kReleased << "none";
    QTest::newRow("middle button press: nothing") << Events{press(65, kMiddle)} << kReleased << "none";

    // Press and release: the released layout, the button kept for the click.
    QTest::newRow("Play press then release") << Events{press(31), release()} << kReleased << "Play";
    QTest::newRow("release after Open press") << Events{press(5), release()} << kReleased << "Open";
    QTest::newRow("release after Stop press") << Events{press(70), release()} << kReleased << "Stop";
    // The second release has no press of its own before it. It must give the same released picture
    // and must not drop Play.
    QTest::newRow("a double click's second release") << Events{press(40), release(), release()} << kReleased << "Play";

    // Sequences: a press between zones or of another button keeps the old button.
    QTest::newRow("between zones 30.5: the pressed face stays")
        << Events{press(70), press(30.5)} << kStopPressed << "Stop";
    QTest::newRow("between zones 60.5 after a release: nothing")
        << Events{press(5), release(), press(60.5)} << kReleased << "Open";
    // The release acts on the remembered button, not on the press just before it, so Stop survives
    // a press that hit no zone.
    QTest::newRow("between zones, then a release repaints the old button")
        << Events{press(65), release(), press(60.5), release()} << kReleased << "Stop";
    QTest::newRow("right click before any left press: nothing")
        << Events{press(40, kRight), release(kRight)} << kReleased << "none";
    QTest::newRow("right press keeps the old button")
        << Events{press(5), release(), press(65, kRight)} << kReleased << "Open";
    QTest::newRow("right click after Play keeps Play")
        << Events{press(40), release(), press(70, kRight), release(kRight)} << kReleased << "Play";
    QTest::newRow("right release leaves the pressed face")
        << Events{press(40), release(kRight)} << kPlayPressed << "Play";
    QTest::newRow("Play after Stop") << Events{press(65), release(), press(40)} << kPlayPressed << "Play";
    // kReleased looks the same whichever button was used, so the last column alone proves that
    // Play replaced Stop.
    QTest::newRow("Stop then Play, released")
        << Events{press(70), release(), press(40), release()} << kReleased << "Play";
    QTest::newRow("same button twice") << Events{press(40), release(), press(40)} << kPlayPressed << "Play";
}

void TestFaces::transportSequences()
{
    QFETCH(Events, events);
    QFETCH(Layout, layout);
    QFETCH(QString, pressed);

    FakeFaceBox transportBox(kTransportArea, transportBack_);
    FakeFaceBox pauseBox(kPauseArea, pauseBack_);
    skin::TransportFaces faces(transportBox, pauseBox, strip_);
    faces.paintStartup();
    // A QImage copy shares its pixels until one side is written, so later painting in the box
    // would not alter this snapshot.
    const QImage pauseAtStartup = pauseBox.image();
    for (const Event& e : events) {
        if (e.kind == Event::Press)
            faces.press(e.button, e.x);
        else
            faces.release(e.button);
    }
    QCOMPARE(nameOf(faces.pressed()), pressed);
    QCOMPARE(transportBox.image(), expectedBox(layout, kTransportArea, transportBox.back(), strip_));
    if (layout.at(1).dx == 31)  // column 30 is left to the background
        QVERIFY(gapIsBackground(transportBox));
    QCOMPARE(pauseBox.image(), pauseAtStartup);  // the transport box alone is painted
}

// Without the startup faces, the counters reflect construction and the release alone, and both
// must leave the box untouched.
void TestFaces::releaseWithoutPressTouchesNothing()
{
    FakeFaceBox transportBox(kTransportArea, transportBack_);
    FakeFaceBox pauseBox(kPauseArea, pauseBack_);
    transportBox.image().setPixel(30, 0, qRgb(1, 2, 3));  // a mark a clear would wipe
    skin::TransportFaces faces(transportBox, pauseBox, strip_);
    faces.release(kLeft);
    QCOMPARE(transportBox.clears, 0);
    QCOMPARE(transportBox.refreshes, 0);
    QCOMPARE(transportBox.image().pixel(30, 0), qRgb(1, 2, 3));
    QCOMPARE(nameOf(faces.pressed()), QString("none"));
}

// Walks the pause face through a left press and release, with another button tried before each
// step to show that it has no effect. releasePause returns whether the release counted: true for
// the left button, false for the middle one.
void TestFaces::pauseFaces()
{
    FakeFaceBox transportBox(kTransportArea, transportBack_);
    FakeFaceBox pauseBox(kPauseArea, pauseBack_);
    skin::TransportFaces faces(transportBox, pauseBox, strip_);
    faces.paintStartup();
    const QImage transportAtStartup = transportBox.image();
    const QImage released = expectedBox({{0, 181}}, kPauseArea, pauseBox.back(), strip_);
    const QImage pressed = expectedBox({{0, 211}}, kPauseArea, pauseBox.back(), strip_);

    faces.pressPause(kRight);
    QCOMPARE(pauseBox.image(), released);
    faces.pressPause(kLeft);
    QCOMPARE(pauseBox.image(), pressed);
    QVERIFY(!faces.releasePause(kMiddle));
    QCOMPARE(pauseBox.image(), pressed);
    QVERIFY(faces.releasePause(kLeft));
    QCOMPARE(pauseBox.image(), released);
    // The released face is painted on every left release, also without a press before it.
    pauseBox.clears = 0;
    QVERIFY(faces.releasePause(kLeft));
    // The picture was already the released one, so comparing images could not show a repaint; the
    // clear count does.
    QCOMPARE(pauseBox.clears, 1);
    QCOMPARE(pauseBox.image(), released);

    // The pause box has no say in the transport box or its pressed button.
    QCOMPARE(transportBox.image(), transportAtStartup);
    QCOMPARE(nameOf(faces.pressed()), QString("none"));
}

void TestFaces::throughThePlatformPictureBox()
{
    // The window's own boxes, handed to the skin through FaceBoxOf: the transport box has
    // no border (90 x 40 drawing area), the pause box a one-pixel border (28 x 38).
    QWidget window;
    platform::PictureBox transportPicture(window, platform::ScaleUnit::Pixels,
                                          {false, platform::ScaleUnit::Pixels, transportBack_});
    platform::PictureBox pausePicture(window, platform::ScaleUnit::Pixels,
                                      {true, platform::ScaleUnit::Twips, pauseBack_});
    transportPicture.setPixelGeometry({27, 96, 90, 40});
    pausePicture.setPixelGeometry({300, 277, 30, 40});
    QCOMPARE(transportPicture.image().size(), kTransportArea);
    QCOMPARE(pausePicture.image().size(), kPauseArea);

    skin::FaceBoxOf transportBox(transportPicture);
    skin::FaceBoxOf pauseBox(pausePicture);
    skin::TransportFaces faces(transportBox, pauseBox, strip_);
    faces.paintStartup();
    faces.press(kLeft, 61);
    QCOMPARE(transportPicture.image(), expectedBox(kStopPressed, kTransportArea, transportBack_.rgb(), strip_));
    faces.pressPause(kLeft);
    QCOMPARE(pausePicture.image(), expectedBox({{0, 211}}, kPauseArea, pauseBack_.rgb(), strip_));
}

void TestFaces::balanceStartupFaces()
{
    FakeFaceBox box(kBalanceArea, balanceBack_);
    skin::BalanceFaces faces(box, strip_);
    faces.paintStartup();
    QCOMPARE(box.image(), expectedBox(kCPressed, kBalanceArea, box.back(), strip_));
    QVERIFY(gapIsBackground(box));
    QCOMPARE(box.clears, 0);
    QVERIFY(box.refreshes > 0);
    // The startup faces show C pressed, but choose nothing.
    QCOMPARE(nameOf(faces.chosen()), QString("none"));
}

void TestFaces::balancePresses_data()
{
    QTest::addColumn<Events>("presses");  // after the startup faces
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("chosen");  // the face whose balance the next click sets

    // One press: the zones, both ends of each included.
    QTest::newRow("x=0 R") << Events{press(0)} << kRPressed << "R";
    QTest::newRow("x=30, the gap column, R") << Events{press(30)} << kRPressed << "R";
    QTest::newRow("x=31 C") << Events{press(31)} << kCPressed << "C";
    QTest::newRow("x=60 C") << Events{press(60)} << kCPressed << "C";
    QTest::newRow("x=61 L") << Events{press(61)} << kLPressed << "L";
    QTest::newRow("x=87, last column, L") << Events{press(87)} << kLPressed << "L";
    // An ignored press leaves the startup picture, which equals the picture for a chosen C; the
    // last column, "none" against "C", is what tells the cases apart.
    QTest::newRow("between zones: nothing") << Events{press(30.5)} << kCPressed << "none";
    QTest::newRow("left of the box: nothing") << Events{press(-1)} << kCPressed << "none";
    QTest::newRow("right button: nothing") << Events{press(5, kRight)} << kCPressed << "none";
    QTest::newRow("middle button: nothing") << Events{press(70, kMiddle)} << kCPressed << "none";

    // Sequences: the last left press inside a face decides.
    QTest::newRow("right press keeps the choice") << Events{press(5), press(80, kRight)} << kRPressed << "R";
    QTest::newRow("the last left press decides") << Events{press(80), press(5)} << kRPressed << "R";
    QTest::newRow("press between zones keeps the choice") << Events{press(80), press(60.5)} << kLPressed << "L";
    QTest::newRow("back to C") << Events{press(5), press(40)} << kCPressed << "C";
}

void TestFaces::balancePresses()
{
    QFETCH(Events, presses);
    QFETCH(Layout, layout);
    QFETCH(QString, chosen);

    FakeFaceBox box(kBalanceArea, balanceBack_);
    skin::BalanceFaces faces(box, strip_);
    faces.paintStartup();
    // The kind of event is not looked at, so rows may hold presses alone: a release would arrive
    // as a press at x 0 and choose R.
    for (const Event& e : presses)
        faces.press(e.button, e.x);
    QCOMPARE(nameOf(faces.chosen()), chosen);
    QCOMPARE(box.image(), expectedBox(layout, kBalanceArea, box.back(), strip_));
    QVERIFY(gapIsBackground(box));
}

// The QWidget in throughThePlatformPictureBox needs the application object that this macro's main
// creates. The moc file is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
