#include "FaceImages.h"
#include "FakeFaceBox.h"
#include "skin/SpriteStrip.h"
#include "skin/TransportFaces.h"

#include "platform/PictureBox.h"

#include <QTest>

namespace {

constexpr int kLeft = 1, kRight = 2, kMiddle = 4;

const Layout kReleased{{0, 0}, {31, 61}, {61, 121}};
const Layout kOpenPressed{{0, 30}, {30, 61}, {60, 120}};
const Layout kPlayPressed{{0, 0}, {31, 90}, {61, 121}};
const Layout kStopPressed{{0, 0}, {31, 61}, {61, 150}};

struct Event {
    enum Kind { Press, Release } kind;
    int button;
    double x;
};
using Events = QList<Event>;
Event press(double x, int button = kLeft) { return {Event::Press, button, x}; }
Event release(int button = kLeft) { return {Event::Release, button, 0}; }

}  // namespace

Q_DECLARE_METATYPE(Layout)
Q_DECLARE_METATYPE(Events)

class TestFaces : public QObject {
    Q_OBJECT
private slots:
    void copyFaceIsASourceCopyClippedToTheTarget();
    void startupFaces();
    void transportSequences_data();
    void transportSequences();
    void releaseWithoutPressTouchesNothing();
    void pauseFaces();
    void throughThePlatformPictureBox();

private:
    const QImage strip_ = syntheticStrip();
    const QColor pbuttonsBack_{0, 0, 1};
    const QColor picpuseBack_{0, 0, 2};
};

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

void TestFaces::startupFaces()
{
    FakeFaceBox pbuttons({90, 40}, pbuttonsBack_);
    FakeFaceBox picpuse({28, 38}, picpuseBack_);
    skin::paintStartupFaces(pbuttons, picpuse, strip_);

    QCOMPARE(pbuttons.image(), expectedBox(kReleased, {90, 40}, pbuttons.back(), strip_));
    // The pause box shows the top-left 28 x 38 of the face.
    QCOMPARE(picpuse.image(), expectedBox({{0, 181}}, {28, 38}, picpuse.back(), strip_));
    QCOMPARE(pbuttons.clears + picpuse.clears, 0);
    QVERIFY(pbuttons.refreshes > 0 && picpuse.refreshes > 0);
}

void TestFaces::transportSequences_data()
{
    QTest::addColumn<Events>("events");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("pressedButton");

    QTest::newRow("press x=0: Open") << Events{press(0)} << kOpenPressed << 1;
    QTest::newRow("press x=30: Open") << Events{press(30)} << kOpenPressed << 1;
    QTest::newRow("press x=31: Play") << Events{press(31)} << kPlayPressed << 2;
    QTest::newRow("press x=60: Play") << Events{press(60)} << kPlayPressed << 2;
    QTest::newRow("press x=61: Stop") << Events{press(61)} << kStopPressed << 3;
    QTest::newRow("press x=89: Stop") << Events{press(89)} << kStopPressed << 3;
    QTest::newRow("press x=90: Stop") << Events{press(90)} << kStopPressed << 3;
    QTest::newRow("press then release: released") << Events{press(31), release()} << kReleased << 2;
    QTest::newRow("release after Open press") << Events{press(5), release()} << kReleased << 1;
    QTest::newRow("release after Stop press") << Events{press(70), release()} << kReleased << 3;
    QTest::newRow("between zones 30.5: nothing")
        << Events{press(70), press(30.5)} << kStopPressed << 3;
    QTest::newRow("between zones 60.5: nothing")
        << Events{press(5), release(), press(60.5)} << kReleased << 1;
    QTest::newRow("left of the box: nothing") << Events{press(-1)} << kReleased << 0;
    QTest::newRow("right of the box: nothing") << Events{press(90.5)} << kReleased << 0;
    QTest::newRow("right button press: nothing") << Events{press(31, kRight)} << kReleased << 0;
    QTest::newRow("middle button press: nothing") << Events{press(65, kMiddle)} << kReleased << 0;
    QTest::newRow("right press keeps the old choice")
        << Events{press(5), release(), press(65, kRight)} << kReleased << 1;
    QTest::newRow("right release leaves the pressed face")
        << Events{press(40), release(kRight)} << kPlayPressed << 2;
    QTest::newRow("release with no zone matched repaints the old value")
        << Events{press(65), release(), press(60.5), release()} << kReleased << 3;
    QTest::newRow("Play after Stop") << Events{press(65), release(), press(40)} << kPlayPressed << 2;
    QTest::newRow("same button twice")
        << Events{press(40), release(), press(40)} << kPlayPressed << 2;
}

void TestFaces::transportSequences()
{
    QFETCH(Events, events);
    QFETCH(Layout, layout);
    QFETCH(int, pressedButton);

    FakeFaceBox pbuttons({90, 40}, pbuttonsBack_);
    FakeFaceBox picpuse({28, 38}, picpuseBack_);
    skin::paintStartupFaces(pbuttons, picpuse, strip_);
    PlayerState state;
    for (const Event& e : events) {
        if (e.kind == Event::Press)
            skin::transportPress(pbuttons, strip_, e.button, e.x, state);
        else
            skin::transportRelease(pbuttons, strip_, e.button, state);
    }
    QCOMPARE(state.pressedButton, pressedButton);
    QCOMPARE(pbuttons.image(), expectedBox(layout, {90, 40}, pbuttons.back(), strip_));
    if (layout.at(1).dx == 31) {  // column 30 is left to the background
        for (int y = 0; y < 40; ++y)
            QCOMPARE(pbuttons.image().pixel(30, y), pbuttons.back());
    }
}

void TestFaces::releaseWithoutPressTouchesNothing()
{
    FakeFaceBox pbuttons({90, 40}, pbuttonsBack_);
    pbuttons.image().setPixel(30, 0, qRgb(1, 2, 3));  // a mark a clear would wipe
    PlayerState state;
    skin::transportRelease(pbuttons, strip_, kLeft, state);
    QCOMPARE(pbuttons.clears, 0);
    QCOMPARE(pbuttons.refreshes, 0);
    QCOMPARE(pbuttons.image().pixel(30, 0), qRgb(1, 2, 3));
    QCOMPARE(state.pressedButton, 0);
}

void TestFaces::pauseFaces()
{
    FakeFaceBox pbuttons({90, 40}, pbuttonsBack_);
    FakeFaceBox picpuse({28, 38}, picpuseBack_);
    skin::paintStartupFaces(pbuttons, picpuse, strip_);
    const QImage released = expectedBox({{0, 181}}, {28, 38}, picpuse.back(), strip_);
    const QImage pressed = expectedBox({{0, 211}}, {28, 38}, picpuse.back(), strip_);

    skin::pausePress(picpuse, strip_, kRight);
    QCOMPARE(picpuse.image(), released);
    skin::pausePress(picpuse, strip_, kLeft);
    QCOMPARE(picpuse.image(), pressed);
    QVERIFY(!skin::pauseRelease(picpuse, strip_, kMiddle));
    QCOMPARE(picpuse.image(), pressed);
    QVERIFY(skin::pauseRelease(picpuse, strip_, kLeft));
    QCOMPARE(picpuse.image(), released);
    // The released face is painted on every left release, also without a press before it.
    picpuse.clears = 0;
    QVERIFY(skin::pauseRelease(picpuse, strip_, kLeft));
    QCOMPARE(picpuse.clears, 1);
    QCOMPARE(picpuse.image(), released);
}

void TestFaces::throughThePlatformPictureBox()
{
    // The window's own boxes, handed to the skin through FaceBoxOf: pbuttons has no
    // border (90 x 40 drawing area), picpuse a one-pixel border (28 x 38).
    QWidget window;
    platform::PictureBox pbuttonsBox(window, platform::ScaleUnit::Pixels,
                                     {false, platform::ScaleUnit::Pixels, pbuttonsBack_});
    platform::PictureBox picpuseBox(window, platform::ScaleUnit::Pixels,
                                    {true, platform::ScaleUnit::Twips, picpuseBack_});
    pbuttonsBox.setPixelGeometry({27, 96, 90, 40});
    picpuseBox.setPixelGeometry({300, 277, 30, 40});
    QCOMPARE(pbuttonsBox.image().size(), QSize(90, 40));
    QCOMPARE(picpuseBox.image().size(), QSize(28, 38));

    skin::FaceBoxOf pbuttons(pbuttonsBox);
    skin::FaceBoxOf picpuse(picpuseBox);
    skin::paintStartupFaces(pbuttons, picpuse, strip_);
    PlayerState state;
    skin::transportPress(pbuttons, strip_, kLeft, 61, state);
    QCOMPARE(pbuttonsBox.image(),
             expectedBox(kStopPressed, {90, 40}, pbuttonsBack_.rgb(), strip_));
    skin::pausePress(picpuse, strip_, kLeft);
    QCOMPARE(picpuseBox.image(), expectedBox({{0, 211}}, {28, 38}, picpuseBack_.rgb(), strip_));
}

QTEST_MAIN(TestFaces)
#include "tst_faces.moc"
