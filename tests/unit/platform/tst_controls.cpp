// Controls of the platform layer: persistent images, borders and drawing areas, places in
// twips, self-sizing labels, the form's key colour and its Load and Unload, and which
// changes repaint a control.
#include "controls/Form.h"
#include "controls/Image.h"
#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/TextBox.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using platform::ScaleUnit;

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// The paints `change` causes once the window has caught up with it.
int paintsAfter(QWidget& control, const std::function<void()>& change)
{
    QCoreApplication::processEvents();
    PaintCounter counter(control);
    change();
    QCoreApplication::processEvents();
    return counter.paints;
}

QImage picture(QColor color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}  // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void drawingAreaIsTheOuterSizeLessTheBorder_data()
    {
        QTest::addColumn<bool>("border");
        QTest::addColumn<QSize>("area");
        QTest::newRow("flat border") << true << QSize(28, 38);
        QTest::newRow("no border") << false << QSize(30, 40);
    }

    // The persistent image exists with the drawing area's size as soon as the box is
    // placed, before anything is shown, so startup can draw into it.
    void drawingAreaIsTheOuterSizeLessTheBorder()
    {
        QFETCH(bool, border);
        QFETCH(QSize, area);
        QWidget container;
        platform::PictureBox box(container, ScaleUnit::Pixels, {border, ScaleUnit::Twips, Qt::blue});
        box.setPixelGeometry({300, 277, 30, 40});
        QCOMPARE(box.image().size(), area);
        QCOMPARE(box.image().format(), QImage::Format_RGB32);
        QCOMPARE(box.area().geometry().size(), area);
        QCOMPARE(box.image().pixel(0, 0), QColor(Qt::blue).rgb());
    }

    // A picture is drawn unscaled from the top-left corner and clipped to the drawing
    // area; its transparent parts show the back colour; a self-sizing box takes the
    // picture's size plus its border.
    void picturesAreDrawnUnscaledOverTheBackColour()
    {
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        icon.setPixel(31, 31, qRgb(255, 0, 0));
        icon.setPixel(30, 30, qRgb(0, 255, 0));
        QWidget container;
        platform::PictureBox clipped(container, ScaleUnit::Pixels, {true, ScaleUnit::Twips, Qt::black});
        clipped.setPixelGeometry({130, 84, 33, 33});
        clipped.setPicture(icon, false);
        QCOMPARE(clipped.image().size(), QSize(31, 31));  // the icon's last row and column are cut
        QCOMPARE(clipped.image().pixel(30, 30), qRgb(0, 255, 0));
        QCOMPARE(clipped.image().pixel(0, 0), qRgb(0, 0, 0));

        platform::PictureBox sized(container, ScaleUnit::Pixels, {true, ScaleUnit::Pixels, Qt::black});
        sized.setPixelGeometry({16, 512, 10, 10});
        sized.setPicture(icon, true);
        QCOMPARE(sized.size(), QSize(34, 34));
        QCOMPARE(sized.image().pixel(31, 31), qRgb(255, 0, 0));
    }

    void clearFillsWithTheBackColour()
    {
        QWidget container;
        platform::PictureBox box(container, ScaleUnit::Pixels, {false, ScaleUnit::Pixels, QColor(0, 128, 128)});
        box.setPixelGeometry({0, 0, 90, 40});
        box.image().fill(Qt::white);
        box.clear();
        QCOMPARE(box.image().pixel(45, 20), qRgb(0, 128, 128));
    }

    // Left and top are held in the container's unit as reals; the widget stands at the
    // nearest pixel.
    void placesInTwipsRoundToPixels()
    {
        QWidget container;
        platform::Label label(container, ScaleUnit::Twips, {});
        label.setPixelGeometry({56, 0, 85, 16});
        QCOMPARE(label.left(), 840.0f);
        QCOMPARE(label.unitWidth(), 1275.0f);
        label.setLeft(790);  // 52.67 px
        QCOMPARE(label.left(), 790.0f);
        QCOMPARE(label.x(), 53);
        label.setLeft(-1310);
        QCOMPARE(label.x(), -87);
    }

    // A self-sizing label follows its caption's width and keeps its left and top.
    void selfSizingLabelKeepsItsLeftAndTop()
    {
        QWidget container;
        platform::Label label(container, ScaleUnit::Pixels, {Qt::cyan, Qt::black, true, Qt::AlignHCenter, true, false});
        label.setPixelGeometry({216, 88, 55, 16});
        label.setCaption("0:0 min.");
        const int shortWidth = label.width();
        label.setCaption("62:05 min.");
        QVERIFY(label.width() > shortWidth);
        QCOMPARE(label.pos(), QPoint(216, 88));
        QCOMPARE(label.height(), QFontMetrics(label.font()).height());
        label.setCaption("");
        QCOMPARE(label.width(), 0);

        platform::Label fixed(container, ScaleUnit::Pixels,
                              {Qt::cyan, Qt::black, true, Qt::AlignHCenter, false, false});
        fixed.setPixelGeometry({200, 291, 41, 21});
        fixed.setCaption("186");
        QCOMPARE(fixed.size(), QSize(41, 21));
    }

    // A control repaints when what it shows changes, and setting what it already shows
    // repaints nothing (the elapsed readout and the durations are set far more often than
    // they change).
    void onlyChangesRepaint()
    {
        QWidget window;
        window.resize(120, 80);
        platform::Label label(window, ScaleUnit::Pixels, {Qt::cyan, Qt::black, false, Qt::AlignLeft, false, false});
        label.setPixelGeometry({0, 0, 60, 20});
        label.setCaption("1:05 min.");
        platform::TextBox box(window, ScaleUnit::Pixels, {Qt::cyan, Qt::black, Qt::AlignHCenter});
        box.setPixelGeometry({0, 30, 41, 26});
        box.setFocusPolicy(Qt::NoFocus);
        box.setText("7");
        platform::Image image(window, ScaleUnit::Pixels);
        image.setPixelGeometry({70, 0, 8, 8});
        const QImage red = picture(Qt::red);
        image.setPicture(red);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        struct Case {
            const char* what;
            QWidget& control;
            std::function<void()> same, other;
        };
        const Case cases[] = {
            {"label caption", label, [&] { label.setCaption("1:05 min."); }, [&] { label.setCaption("1:06 min."); }},
            {"text box text", box, [&] { box.setText("7"); }, [&] { box.setText("8"); }},
            {"image picture", image, [&] { image.setPicture(red); }, [&] { image.setPicture(picture(Qt::blue)); }},
        };
        for (const Case& c : cases) {
            QVERIFY2(paintsAfter(c.control, c.same) == 0, c.what);
            QVERIFY2(paintsAfter(c.control, c.other) > 0, c.what);
        }
    }

    // Load runs once, before the window is first shown; a close request runs Unload and
    // then says the window is gone.
    void loadBeforeFirstShowAndUnloadOnClose()
    {
        platform::Form form({40, 30}, Qt::magenta);
        int loads = 0;
        bool visibleAtLoad = true;
        form.events.load = [&] {
            ++loads;
            visibleAtLoad = form.isVisible();
        };
        QStringList order;
        form.events.unload = [&] { order << "Unload"; };
        connect(&form, &platform::Form::unloaded, this, [&] { order << "unloaded"; });
        form.show();
        form.hide();
        form.show();
        QCOMPARE(loads, 1);
        QVERIFY(!visibleAtLoad);
        QVERIFY(form.close());
        QCOMPARE(order, QStringList({"Unload", "unloaded"}));
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
