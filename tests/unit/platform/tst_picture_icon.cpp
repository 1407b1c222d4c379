// The icon that decodes its pictures when drawn: which picture each size gets (the one
// that fits, the next larger scaled down, never one larger than asked), at device pixel
// ratios, and the sizes it offers the desktop. The scale of the window's pictures a device
// pixel ratio takes, and the loader decoding the pictures of that scale.
#include "pictures/PictureIcon.h"
#include "pictures/PictureLoader.h"
#include "pictures/PictureScale.h"

#include <QPixmap>
#include <QTest>

namespace {

const QString kLayoutIcon = QStringLiteral(":/radio.ico");  // 32 px

QString appIcon(int size)
{
    return QStringLiteral(":/icons/corvanta-%1.png").arg(size);
}

// The 32-pixel picture comes first, so the list is not in size order; the expected results hold
// only if the icon chooses by size and not by position.
std::vector<QString> windowIconResources()
{
    return {kLayoutIcon, appIcon(16), appIcon(48), appIcon(64), appIcon(128), appIcon(256)};
}

// A picture as a pixmap shows it (pixmaps keep premultiplied pixels).
QImage asShown(const QImage& picture)
{
    return QPixmap::fromImage(picture).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

class PictureIconTest : public QObject {
    Q_OBJECT

private slots:
    void eachSizeGetsTheFittingPicture_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("shown");  // in device pixels
        QTest::newRow("16, its own") << QSize(16, 16) << 1.0 << appIcon(16) << QSize(16, 16);
        QTest::newRow("32, the layout's") << QSize(32, 32) << 1.0 << kLayoutIcon << QSize(32, 32);
        QTest::newRow("256, its own") << QSize(256, 256) << 1.0 << appIcon(256) << QSize(256, 256);
        // 16 is too small for 22, so the next picture up, 32, is scaled down to 22.
        QTest::newRow("22, the 32 scaled down") << QSize(22, 22) << 1.0 << kLayoutIcon << QSize(22, 22);
        QTest::newRow("100, the 128 scaled down") << QSize(100, 100) << 1.0 << appIcon(128) << QSize(100, 100);
        QTest::newRow("8, the 16 scaled down") << QSize(8, 8) << 1.0 << appIcon(16) << QSize(8, 8);
        // No picture reaches 512, so the pixmap comes back at 256, smaller than asked.
        QTest::newRow("512, the largest, not enlarged") << QSize(512, 512) << 1.0 << appIcon(256) << QSize(256, 256);
        // 32 logical pixels at ratio 2 make 64 device pixels, which the 64 picture fills without
        // scaling.
        QTest::newRow("32 at ratio 2, the 64") << QSize(32, 32) << 2.0 << appIcon(64) << QSize(64, 64);
        QTest::newRow("24 at ratio 2, the 48") << QSize(24, 24) << 2.0 << appIcon(48) << QSize(48, 48);
    }

    void eachSizeGetsTheFittingPicture()
    {
        QFETCH(QSize, asked);
        QFETCH(qreal, ratio);
        QFETCH(QString, source);
        QFETCH(QSize, shown);
        const QIcon icon = platform::pictureIcon(windowIconResources());
        const QPixmap pixmap = icon.pixmap(asked, ratio);
        // A pixmap's size counts device pixels, so this is the asked size times the ratio, unless
        // the largest picture is smaller than that.
        QCOMPARE(pixmap.size(), shown);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        QImage expected = platform::decodePicture(source);
        QVERIFY(!expected.isNull());
        // The comparison below is pixel for pixel, so this scaling has to give the same result as
        // the icon's own, smooth filtering included.
        if (expected.size() != shown)
            expected = expected.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage got = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // QCOMPARE on images also compares format and device pixel ratio. The expected picture has
        // ratio 1, so a pixmap made at ratio 2 would fail here even with equal pixels.
        got.setDevicePixelRatio(1.0);
        QCOMPARE(got, asShown(expected));
    }

    // What the window manager gets: one picture at each size there is.
    void offersEverySize()
    {
        const QIcon icon = platform::pictureIcon(windowIconResources());
        QList<QSize> sizes = icon.availableSizes();
        // Only the set of sizes matters, not the order the icon lists them in; width alone sorts
        // them because the pictures are square.
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        const QList<QSize> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
        QCOMPARE(sizes, expected);
        for (const QSize& size : expected)
            QCOMPARE(icon.pixmap(size).size(), size);
    }

    void unreadablePicturesAreLeftOut()
    {
        const QIcon some = platform::pictureIcon({QStringLiteral(":/no-such.png"), appIcon(48)});
        // One unreadable picture drops out without taking the readable one with it.
        QCOMPARE(some.availableSizes(), QList<QSize>{QSize(48, 48)});
        QCOMPARE(some.pixmap(QSize(16, 16)).size(), QSize(16, 16));
        // With nothing readable the icon itself is null, so a caller can tell by isNull() before
        // drawing.
        const QIcon none = platform::pictureIcon({QStringLiteral(":/no-such.png")});
        QVERIFY(none.isNull());
        QVERIFY(none.pixmap(QSize(16, 16)).isNull());
    }

    void ratioTakesTheScaleAtOrAbove_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("artwork");
        constexpr struct {
            double ratio, scale;
            const char* artwork;
        } kCases[] = {
            {1, 1, ":/artwork.gif"},       {1.25, 1.5, ":/artwork@1.5x.gif"}, {1.5, 1.5, ":/artwork@1.5x.gif"},
            {1.75, 2, ":/artwork@2x.gif"}, {2, 2, ":/artwork@2x.gif"},        {2.5, 3, ":/artwork@3x.gif"},
            {3, 3, ":/artwork@3x.gif"},    {4, 3, ":/artwork@3x.gif"},        {1.0000001, 1, ":/artwork.gif"}};
        for (const auto& c : kCases)
            QTest::newRow(qPrintable(QString::number(c.ratio))) << c.ratio << c.scale << QString(c.artwork);
    }

    void ratioTakesTheScaleAtOrAbove()
    {
        QFETCH(double, ratio);
        QFETCH(double, scale);
        QFETCH(QString, artwork);
        QCOMPARE(platform::pictureScaleFor(ratio), scale);
        QCOMPARE(platform::resourceAtScale(":/artwork.gif", scale), artwork);
    }

    // At a scale the loader gives that scale's pictures, the scale as their ratio and their
    // logical size the plain one's; a picture drawn at no other scale comes plain.
    void loaderDecodesTheScale_data()
    {
        QTest::addColumn<double>("scale");
        for (const double scale : platform::kPictureScales)
            QTest::newRow(qPrintable(QString::number(scale))) << scale;
    }

    void loaderDecodesTheScale()
    {
        QFETCH(double, scale);
        platform::PictureLoader loader({":/strip.bmp", ":/knob.gif", ":/strip.cur"}, scale);
        const QImage strip = loader.picture(":/strip.bmp");
        QCOMPARE(strip.devicePixelRatio(), scale);
        QCOMPARE(strip.size(), platform::sizeAtScale({420, 40}, scale));
        QCOMPARE(strip.deviceIndependentSize().toSize(), QSize(420, 40));
        QCOMPARE(loader.picture(":/knob.gif").size(), platform::sizeAtScale({19, 10}, scale));
        const QImage cursor = loader.picture(":/strip.cur");
        QCOMPARE(cursor.size(), QSize(32, 32));
        QCOMPARE(cursor.devicePixelRatio(), 1.0);
    }
};

// Pixmaps need a GUI application object, which QTEST_MAIN creates before the tests run.
QTEST_MAIN(PictureIconTest)
#include "tst_picture_icon.moc"
