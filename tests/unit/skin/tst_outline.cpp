/*
 * Checks skin::pixelSize, skin::outlineRegion and skin::shapeWindow, which turn a size in twips
 * and a key-coloured image into a window's shape. Small images are filled with one colour, key
 * pixels are set in them, and the resulting region is compared by rectangle, by pixel count or
 * against the slow reference in perPixel. The last test does the same with the artwork from the
 * resources, drawn over a key-coloured ground. The tests share only constants and helpers, so
 * their order doesn't matter.
 */
#include "skin/WindowOutline.h"

#include <QBitmap>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

namespace {

// In pixels, so the last column is 385 and the last row 330.
constexpr QSize kWindow(386, 331);
// Paints the test images, while skin::kKeyColor is what the calls under test receive; the tests
// hold only as long as both have the same RGB value.
const QColor kKey(255, 0, 255);

QImage filled(QSize size, QColor colour)
{
    // RGB32 has no transparency, so a pixel reads back with alpha 255 and compares equal to an
    // opaque QColor.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

qint64 area(const QRegion& region)
{
    // The rectangles of a QRegion never overlap, so their areas add up to the exact pixel count.
    qint64 n = 0;
    for (const QRect& r : region)
        n += qint64(r.width()) * r.height();
    return n;
}

// The outline built the slow, plain way: the rectangle less one pixel region per key pixel.
QRegion perPixel(const QImage& image, QSize size)
{
    QRegion region(0, 0, size.width(), size.height());
    // Both loops stop at the smaller of window and image, so pixels the image does not cover stay
    // in the region. The comparison drops the alpha byte and looks at RGB alone.
    for (int y = 0; y < size.height() && y < image.height(); ++y)
        for (int x = 0; x < size.width() && x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (skin::kKeyColor & 0xFFFFFF))
                region -= QRegion(x, y, 1, 1);
    return region;
}

bool sameArea(const QRegion& a, const QRegion& b)
{
    // The exclusive or keeps pixels found in just one region, so a surplus on either side fails.
    return a.xored(b).isEmpty();
}

}  // namespace

class TestOutline : public QObject {
    Q_OBJECT
private slots:
    void pixelSize_data();
    void pixelSize();
    void withoutKeyPixelsTheFullRectangle_data();
    void withoutKeyPixelsTheFullRectangle();
    void singleKeyPixelsAreHoles_data();
    void singleKeyPixelsAreHoles();
    void neverBeyondTheWindow();
    void beyondTheImageStays();
    void sameAsPerPixelAndMask();
    void shapeWindowSetsTheMask();
    void realArtwork();
};

void TestOutline::pixelSize_data()
{
    QTest::addColumn<QSizeF>("twips");
    QTest::addColumn<QSize>("pixels");
    // At 15 twips to the pixel, 5790 / 15 = 386 and 4965 / 15 = 331. The next two rows land on
    // exact halves, which go to the even neighbour.
    QTest::newRow("the window") << QSizeF(5790, 4965) << QSize(386, 331);
    QTest::newRow("386.5 to even 386") << QSizeF(386.5 * 15, 4965) << QSize(386, 331);
    QTest::newRow("387.5 to even 388") << QSizeF(387.5 * 15, 4965) << QSize(388, 331);
    QTest::newRow("386.4 to 386") << QSizeF(386.4 * 15, 330.6 * 15) << QSize(386, 331);
}

void TestOutline::pixelSize()
{
    QFETCH(QSizeF, twips);
    QFETCH(QSize, pixels);
    QCOMPARE(skin::pixelSize(twips), pixels);
}

void TestOutline::withoutKeyPixelsTheFullRectangle_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << QColor(0, 0, 0);
    // From here each row differs from the key by one step in a single channel, so a tolerant
    // comparison would punch holes.
    QTest::newRow("red 254 stays") << QColor(254, 0, 255);
    QTest::newRow("green 1 stays") << QColor(255, 1, 255);
    QTest::newRow("blue 254 stays") << QColor(255, 0, 254);
}

void TestOutline::withoutKeyPixelsTheFullRectangle()
{
    QFETCH(QColor, colour);
    const QRegion region = skin::outlineRegion(filled(kWindow, colour), kWindow, skin::kKeyColor);
    QCOMPARE(region, QRegion(0, 0, 386, 331));
    // Equal rows must have been merged into one rectangle, not left as 331 strips.
    QCOMPARE(region.rectCount(), 1);
}

void TestOutline::singleKeyPixelsAreHoles_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::newRow("inside") << QPoint(100, 50);
    QTest::newRow("top left corner") << QPoint(0, 0);
    QTest::newRow("bottom right corner") << QPoint(385, 330);
    QTest::newRow("last column") << QPoint(385, 7);
}

void TestOutline::singleKeyPixelsAreHoles()
{
    QFETCH(QPoint, pixel);
    QImage image = filled(kWindow, QColor(254, 0, 255));  // a near-key tint everywhere
    image.setPixelColor(pixel, kKey);
    const QRegion region = skin::outlineRegion(image, kWindow, skin::kKeyColor);

    QVERIFY(!region.contains(pixel));
    for (const QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)}) {
        const QPoint n = pixel + d;
        // At a corner or edge some neighbours lie outside the window, such as (-1, 0) and (0, -1)
        // for the top left pixel, and are skipped.
        if (QRect(QPoint(0, 0), kWindow).contains(n))
            QVERIFY2(region.contains(n), qPrintable(QStringLiteral("neighbour %1,%2").arg(n.x()).arg(n.y())));
    }
    // The total, 127766 - 1 = 127765, rules out stray holes away from the neighbours checked
    // above.
    QCOMPARE(area(region), qint64(386) * 331 - 1);
}

void TestOutline::neverBeyondTheWindow()
{
    // An image larger than the window, opaque everywhere, as the artwork is past column 385.
    const QImage image = filled(QSize(413, 346), Qt::blue);
    const QRegion region = skin::outlineRegion(image, kWindow, skin::kKeyColor);
    QCOMPARE(region.boundingRect(), QRect(0, 0, 386, 331));
    QCOMPARE(area(region), qint64(386) * 331);
}

void TestOutline::beyondTheImageStays()
{
    // Pixels of the window that the image does not cover are not key-coloured: they stay.
    QImage image = filled(QSize(10, 5), kKey);
    const QRegion region = skin::outlineRegion(image, QSize(20, 8), skin::kKeyColor);
    // 160 window pixels less 50 keyed ones leave 110. The points below straddle the image's edge:
    // (9, 4) is its last pixel, (10, 4) lies just right of it and (0, 5) just below.
    QCOMPARE(area(region), qint64(20 * 8 - 10 * 5));
    QVERIFY(!region.contains(QPoint(9, 4)));
    QVERIFY(region.contains(QPoint(10, 4)));
    QVERIFY(region.contains(QPoint(0, 5)));
}

void TestOutline::sameAsPerPixelAndMask()
{
    // Random key pixels and key runs, with equal rows next to each other so that bands
    // merge, and fully keyed rows.
    QImage image = filled(QSize(64, 48), QColor(2, 2, 130));
    // The global generator gives a different pattern on each run; the expected regions are
    // computed from the same image, so repeated hits on a pixel do no harm.
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 400; ++i)
        image.setPixelColor(random->bounded(64), random->bounded(48), kKey);
    for (int y = 10; y < 14; ++y)
        for (int x = 5; x < 30; ++x)
            image.setPixelColor(x, y, kKey);
    for (int x = 0; x < 64; ++x)
        image.setPixelColor(x, 20, kKey);

    // Smaller than the 64 x 48 image, so cropping on the right and at the bottom is covered too.
    const QSize size(60, 45);
    const QRegion region = skin::outlineRegion(image, size, skin::kKeyColor);
    QVERIFY(sameArea(region, perPixel(image, size)));

    // The mask route cuts out the same pixels when MaskInColor is used.
    const QRegion mask(QBitmap::fromImage(
        image.copy(QRect(QPoint(0, 0), size)).createMaskFromColor(skin::kKeyColor, Qt::MaskInColor)));
    QVERIFY(sameArea(region, mask));
}

void TestOutline::shapeWindowSetsTheMask()
{
    QImage image = filled(kWindow, kKey);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&image);
        p.fillRect(17, 6, 300, 200, Qt::darkBlue);
    }
    QWidget window;
    window.resize(kWindow);
    // The size goes in as twips and comes to 386 x 331 pixels, the size of the image.
    skin::shapeWindow(window, image, QSizeF(5790, 4965), skin::kKeyColor);
    QCOMPARE(window.mask(), QRegion(17, 6, 300, 200));
}

void TestOutline::realArtwork()
{
    QImage artwork(QStringLiteral(":/artwork.gif"));
    // Without this stop a null image would draw nothing and leave the ground fully keyed, giving 0
    // for both counts compared below.
    QVERIFY2(!artwork.isNull(), "the artwork :/artwork.gif is not compiled in");

    // The window's persistent image: the key colour, the artwork drawn over it unscaled.
    QImage persistent = filled(kWindow, kKey);
    {
        QPainter p(&persistent);
        p.drawImage(0, 0, artwork);
    }
    // Counted straight from the pixels, without any region code, as an independent check on the
    // area.
    qint64 kept = 0;
    for (int y = 0; y < kWindow.height(); ++y)
        for (int x = 0; x < kWindow.width(); ++x)
            kept += persistent.pixelColor(x, y) != kKey;

    const QRegion region = skin::outlineRegion(persistent, kWindow, skin::kKeyColor);
    QCOMPARE(area(region), kept);
    QVERIFY(QRect(0, 0, 386, 331).contains(region.boundingRect()));
    QVERIFY(sameArea(region, perPixel(persistent, kWindow)));
    qInfo("artwork outline: %lld of %d pixels kept, %d rectangles", kept, kWindow.width() * kWindow.height(),
          region.rectCount());
}

// Supplies the application object that QWidget and QBitmap need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
