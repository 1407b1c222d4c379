// The two readouts as the window has them (the seven-segment face at 19 pixels, bold,
// centred in 41-pixel boxes): the elapsed text box, before and after its field is made,
// and the duration-seconds label. Every number up to five digits shows whole (no ink at
// the box's edges, one group of ink per digit) in the face's own height.
#include "controls/Label.h"
#include "controls/TextBox.h"
#include "drawing/Fonts.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <functional>

using platform::Face;
using platform::FontSpec;

namespace {

const FontSpec kReadoutFont{Face::SevenSegment, 19, true};
const QColor kInk(0, 255, 255);

// The ink's extent and its groups of columns (digits of a seven-segment face stand apart).
struct Ink {
    QRect bounds;
    int groups = 0;
};

// Lit pixels: the readouts' cyan inks (0 or 128 red, full green and blue), anti-aliased
// edges aside; the back (black) and a window's grey are not.
bool lit(QColor c)
{
    return c.green() > 100 && c.blue() > 100 && c.red() < c.green() - 60;
}

Ink inkOf(const QImage& image)
{
    Ink ink;
    bool inGroup = false;
    for (int x = 0; x < image.width(); ++x) {
        bool any = false;
        for (int y = 0; y < image.height(); ++y) {
            if (lit(image.pixelColor(x, y))) {
                any = true;
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
        ink.groups += any && !inGroup;
        inGroup = any;
    }
    return ink;
}

// A readout showing `text`, and its picture.
using Readout = std::function<QImage(const QString& text)>;

QImage labelShowing(const QString& text)
{
    QWidget window;
    window.resize(60, 40);
    platform::Label label(window, platform::ScaleUnit::Pixels, {kInk, Qt::black, true, Qt::AlignHCenter, false, false});
    label.setPixelGeometry({5, 5, 41, 21});
    label.setFont(platform::fontOf(kReadoutFont));
    label.setCaption(text);
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    window.render(&image);
    return image.copy(5, 5, 41, 21);
}

QImage textBoxShowing(const QString& text, bool withField)
{
    QWidget window;
    window.resize(60, 40);
    platform::TextBox box(window, platform::ScaleUnit::Pixels, {QColor(128, 255, 255), Qt::black, Qt::AlignHCenter});
    box.setPixelGeometry({5, 5, 41, 26});
    box.setFont(platform::fontOf(kReadoutFont));
    box.setFocusPolicy(Qt::NoFocus);
    box.setText("0");
    if (withField)
        box.makeEditor();
    box.setText(text);
    return box.grab().toImage().copy(1, 1, 39, 24);  // inside the border
}

}  // namespace

class ReadoutsTest : public QObject {
    Q_OBJECT

private slots:
    void numbersShowWhole_data()
    {
        QTest::addColumn<QString>("readout");
        QTest::addColumn<QString>("number");
        for (const char* readout :
             {"duration seconds label", "elapsed readout before its field", "elapsed readout field"}) {
            for (const char* number : {"0", "7", "59", "99", "299", "904", "999", "1000", "3599", "10800", "88888"})
                QTest::addRow("%s %s", readout, number) << QString(readout) << QString(number);
        }
    }

    void numbersShowWhole()
    {
        QFETCH(QString, readout);
        QFETCH(QString, number);
        const Readout show = readout.startsWith("duration seconds") ? Readout(labelShowing)
                             : readout.endsWith("field")
                                 ? Readout([](const QString& t) { return textBoxShowing(t, true); })
                                 : Readout([](const QString& t) { return textBoxShowing(t, false); });
        const QImage image = show(number);
        const Ink ink = inkOf(image);
        QVERIFY2(ink.bounds.left() > 0 && ink.bounds.right() < image.width() - 1,
                 qPrintable(QStringLiteral("ink from x %1 to %2 of %3: clipped")
                                .arg(ink.bounds.left())
                                .arg(ink.bounds.right())
                                .arg(image.width())));
        QCOMPARE(ink.groups, int(number.size()));
        // The face's height: the rows its digits take when each stands alone.
        QRect alone;
        for (QChar digit : number)
            alone |= inkOf(show(digit)).bounds;
        QCOMPARE(ink.bounds.top(), alone.top());
        QCOMPARE(ink.bounds.bottom(), alone.bottom());
    }
};

QTEST_MAIN(ReadoutsTest)
#include "tst_readouts.moc"
