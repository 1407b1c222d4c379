// The window's texts drawn by GlyphFont against the same texts drawn by Qt's own text
// path, and the text box before and after its field is made.
#include "controls/TextBox.h"
#include "drawing/ControlText.h"
#include "drawing/Fonts.h"
#include "drawing/GlyphFont.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using platform::Face;
using platform::FontSpec;

namespace {

// A black canvas of `size` logical pixels at device pixel ratio `ratio`.
QImage canvas(QSize size, double ratio = 1)
{
    QImage image(size * ratio, QImage::Format_RGB32);
    image.fill(Qt::black);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage drawnByGlyphs(const QString& text, const QFont& font, QSize size, int flags, double ratio = 1)
{
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    platform::drawText(p, QRect(QPoint(), size), flags, text, font, Qt::cyan);
    return image;
}

QImage drawnByQt(const QString& text, const QFont& font, QSize size, int flags, double ratio = 1)
{
    platform::loadBundledFonts();
    QImage image = canvas(size, ratio);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::cyan);
    p.drawText(QRect(QPoint(), size), flags, text);
    return image;
}

// Where two glyphs' edges overlap, blending them in another order may round a level apart;
// anything misplaced differs by far more.
constexpr int kBlendTolerance = 2;

int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The mean difference of the pixels' largest channel difference, over the pixels inked in
// either image.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    int inked = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p == qRgb(0, 0, 0) && q == qRgb(0, 0, 0))
                continue;
            sum +=
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            ++inked;
        }
    }
    return inked ? sum / inked : 0;
}

QRect inkedBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

int inkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != qRgb(0, 0, 0);
    return n;
}

}  // namespace

class TextTest : public QObject {
    Q_OBJECT

private slots:
    // Each font of the window with one of its texts; the glyph path must lay out and
    // draw them as Qt does, so that a caption looks and sizes the same either way.
    void glyphsMatchQtsDrawing_data()
    {
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        const int topCentre = Qt::AlignTop | Qt::AlignHCenter;
        QTest::newRow("sans 18") << int(Face::Sans) << 18 << false << "Time" << int(Qt::AlignTop | Qt::AlignLeft);
        QTest::newRow("sans 18 sec.") << int(Face::Sans) << 18 << false << "sec." << topCentre;
        QTest::newRow("sans 11 +") << int(Face::Sans) << 11 << false << "+" << int(Qt::AlignTop | Qt::AlignLeft);
        QTest::newRow("sans 11 bold") << int(Face::Sans) << 11 << true << "Mute" << int(Qt::AlignCenter);
        QTest::newRow("sans 13 bold") << int(Face::Sans) << 13 << true << "Volume, Balance 62:05 min." << topCentre;
        QTest::newRow("kerned pairs") << int(Face::Sans) << 13 << true << "AVATAR To Wa" << topCentre;
        QTest::newRow("seven segment") << int(Face::SevenSegment) << 19 << true << "186" << topCentre;
    }
    void glyphsMatchQtsDrawing()
    {
        QFETCH(int, face);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        QFETCH(int, flags);
        const QFont font = platform::fontOf(FontSpec{Face(face), pixelSize, bold});
        const platform::GlyphFont* glyphs = platform::GlyphFont::of(font);
        QVERIFY(glyphs);
        QVERIFY(glyphs->covers(text));

        platform::loadBundledFonts();
        const QFontMetrics metrics(font);
        QCOMPARE(platform::textSize(font, text), QSize(metrics.horizontalAdvance(text), metrics.height()));

        const QSize size(metrics.horizontalAdvance(text) + 21, metrics.height() + 6);
        const QImage ours = drawnByGlyphs(text, font, size, flags);
        QVERIFY(inkedPixels(ours) > 10 * text.size());
        QVERIFY(largestDifference(ours, drawnByQt(text, font, size, flags)) <= kBlendTolerance);
    }

    // On a device of a higher pixel ratio the glyphs are rendered at that resolution, at the
    // places of the logical layout: their ink covers the logical ink's extent times the
    // ratio, and they come much nearer Qt's own drawing at that ratio than the logical
    // rendering enlarged does. (Qt's glyphs there are not ours pixel for pixel: its font
    // engine sizes and hints them a little differently at other sizes than 1.)
    void glyphsAtDeviceRatios_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("face");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        for (const double ratio : {1.25, 1.5, 2.0, 3.0}) {
            const QByteArray at = "x" + QByteArray::number(ratio);
            QTest::newRow(at + " sans 13 bold") << ratio << int(Face::Sans) << 13 << true << "Balance 62:05 min.";
            QTest::newRow(at + " sans 18") << ratio << int(Face::Sans) << 18 << false << "Time sec.";
            QTest::newRow(at + " seven segment") << ratio << int(Face::SevenSegment) << 19 << true << "186";
        }
    }
    void glyphsAtDeviceRatios()
    {
        QFETCH(double, ratio);
        QFETCH(int, face);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        const QFont font = platform::fontOf(FontSpec{Face(face), pixelSize, bold});
        platform::loadBundledFonts();
        const QFontMetrics metrics(font);
        const QSize size(metrics.horizontalAdvance(text) + 21, metrics.height() + 6);
        const int flags = Qt::AlignTop | Qt::AlignLeft;
        const QImage ours = drawnByGlyphs(text, font, size, flags, ratio);
        QImage logical = drawnByGlyphs(text, font, size, flags);

        const QRect inked = inkedBounds(ours);
        const QRect expected = inkedBounds(logical);
        const auto near = [ratio](int device, int logicalEdge) { return std::abs(device - logicalEdge * ratio) <= 2; };
        QVERIFY2(near(inked.left(), expected.left()) && near(inked.top(), expected.top())
                     && near(inked.right() + 1, expected.right() + 1)
                     && near(inked.bottom() + 1, expected.bottom() + 1),
                 qPrintable(QStringLiteral("ink at %1,%2 %3x%4 device pixels")
                                .arg(inked.x())
                                .arg(inked.y())
                                .arg(inked.width())
                                .arg(inked.height())));

        const QImage qts = drawnByQt(text, font, size, flags, ratio);
        const QImage enlarged = logical.scaled(ours.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const double ourDifference = meanDifference(ours, qts), enlargedDifference = meanDifference(enlarged, qts);
        QVERIFY2(ourDifference < 0.75 * enlargedDifference,
                 qPrintable(QStringLiteral("from Qt's drawing: %1 on average, enlarged logical pixels %2")
                                .arg(ourDifference)
                                .arg(enlargedDifference)));
    }

    // What the glyph path cannot draw goes through Qt: characters the face lacks, control
    // characters, other families, a caption that has to wrap.
    void otherTextsGoThroughQt_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("width");
        const QFont sans = platform::fontOf(FontSpec{Face::Sans, 13, true});
        QFont italic = sans;
        italic.setItalic(true);
        QFont other = sans;
        other.setFamily("DejaVu Sans");
        QTest::newRow("missing glyphs") << sans << QString::fromUtf8("Füße 日本語.mp3") << int(Qt::AlignLeft) << 200;
        QTest::newRow("tab") << sans << "a\tb" << int(Qt::AlignLeft) << 200;
        QTest::newRow("italic") << italic << "Volume" << int(Qt::AlignLeft) << 200;
        QTest::newRow("other family") << other << "Volume" << int(Qt::AlignLeft) << 200;
        QTest::newRow("wraps") << sans << "Volume Balance" << int(Qt::AlignLeft | Qt::TextWordWrap) << 60;
    }
    void otherTextsGoThroughQt()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        QFETCH(int, flags);
        QFETCH(int, width);
        const QSize size(width, 40);
        const QImage ours = drawnByGlyphs(text, font, size, flags);
        QVERIFY(inkedPixels(ours) > 0);
        QVERIFY(largestDifference(ours, drawnByQt(text, font, size, flags)) <= kBlendTolerance);
        if (!(flags & Qt::TextWordWrap)) {
            const QFontMetrics metrics(font);
            QCOMPARE(platform::textSize(font, text), QSize(metrics.horizontalAdvance(text), metrics.height()));
        }
    }

    // The box draws its text where its field will show it, so making the field changes
    // no pixel; text set before is in the field. (The box takes no focus here: focus
    // would make the field at once.)
    void textBoxLooksTheSameBeforeAndAfterItsField()
    {
        QWidget window;
        window.resize(100, 60);
        platform::TextBox box(window, platform::ScaleUnit::Pixels,
                              {QColor(128, 255, 255), Qt::black, Qt::AlignHCenter});
        box.setPixelGeometry({10, 10, 41, 26});
        box.setFont(platform::fontOf(FontSpec{Face::SevenSegment, 19, true}));
        box.setText("0");
        box.setFocusPolicy(Qt::NoFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!box.editor());
        const QImage before = box.grab().toImage();

        box.makeEditor();
        QVERIFY(box.editor());
        QCOMPARE(box.editor()->text(), QString("0"));
        QCOMPARE(box.text(), QString("0"));
        QCOMPARE(box.grab().toImage(), before);

        box.setText("12");
        QCOMPARE(box.editor()->text(), QString("12"));
    }

    // Taking the focus makes the field at once, with the focus in it.
    void focusMakesTheField()
    {
        QWidget window;
        platform::TextBox box(window, platform::ScaleUnit::Pixels, {Qt::white, Qt::black, Qt::AlignLeft});
        box.setPixelGeometry({0, 0, 60, 20});
        box.setText("abc");
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box.setFocus();
        QVERIFY(box.editor());
        QTRY_COMPARE(QApplication::focusWidget(), box.editor());
        QCOMPARE(box.text(), QString("abc"));
    }
};

QTEST_MAIN(TextTest)
#include "tst_text.moc"
