// The player window as first shown: the startup sequence before the first show, every
// control's text in its colour at its place, clipping by containers, fonts, focus and
// tab order, timers, and the drag where the window system offers no move of its own.
#include "RecordingMedia.h"

#include "player/Form1.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <cstdlib>

using layout::Ctl;

namespace {

// The smallest per-channel distance from `colour` of any pixel in `area`.
int nearest(const QImage& image, const QRect& area, QRgb colour)
{
    int best = 256;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(colour)), std::abs(qGreen(p) - qGreen(colour)),
                                    std::abs(qBlue(p) - qBlue(colour))});
            best = std::min(best, d);
        }
    }
    return best;
}

QString nameOf(QWidget* w)
{
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

private slots:
    // Load runs the startup sequence once, before anything is shown; the engine gets its
    // two settings, 1018 first.
    void startupRunsBeforeTheFirstShow()
    {
        RecordingMedia media;
        Form1 form(media);
        media.windowVisible = [&] { return form.isVisible(); };
        QVERIFY(media.calls.isEmpty());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.hide();
        form.show();
        const QStringList settings = media.calls.filter(QRegularExpression("^put 101[78] "));
        QCOMPARE(settings, QStringList({"put 1018 true", "put 1017 true"}));
        QVERIFY(!media.visibleAtCall.contains(true));
    }

    void windowIsFramelessAtItsSize()
    {
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(386, 331));
        QVERIFY(form.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form.windowTitle(), QString("Form1"));
        QVERIFY(!form.windowIcon().isNull());
        QCOMPARE(form.image().size(), QSize(386, 331));
        // The persistent image: key colour where the artwork is transparent, artwork elsewhere.
        QCOMPARE(form.image().pixel(2, 2), qRgb(255, 0, 255));
        QVERIFY(form.image().pixel(200, 200) != qRgb(255, 0, 255));
    }

    // Each text in its colour inside its control's rectangle (window pixels), as the
    // first-shown window paints it.
    void startupTextsInTheirColours_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("lb") << QRect(137 + 56, 121, 60, 16) << QColor(0, 255, 255) << "lb" << "Corvanta";
        QTest::newRow("lbtime") << QRect(216, 88, 55, 16) << QColor(0, 255, 255) << "lbtime" << "0:0 min.";
        QTest::newRow("lbdur") << QRect(200, 291, 41, 21) << QColor(0, 255, 255) << "lbdur" << "0";
        QTest::newRow("Label2") << QRect(184, 288, 17, 25) << QColor(192, 255, 255) << "Label2" << "/";
        QTest::newRow("Label4") << QRect(240, 288, 41, 25) << QColor(255, 255, 0) << "Label4" << "sec.";
        QTest::newRow("Label5") << QRect(168, 80, 48, 25) << QColor(0, 255, 255) << "Label5" << "Time";
        QTest::newRow("Label3") << QRect(32, 256, 89, 17) << QColor(128, 255, 255) << "Label3" << "Balance";
        QTest::newRow("Label1") << QRect(65, 233, 55, 15) << QColor(128, 255, 255) << "Label1" << "Volume";
        QTest::newRow("labplus") << QRect(33, 153, 17, 25) << QColor(192, 255, 255) << "labplus" << "+";
        QTest::newRow("txcu") << QRect(145, 289, 39, 24) << QColor(128, 255, 255) << "txcu" << "0";
        QTest::newRow("Command1") << QRect(89, 209, 31, 22) << QColor(0, 0, 0) << "Command1" << "Mute";
        QTest::newRow("Command5") << QRect(362, 138, 13, 20) << QColor(0, 0, 0) << "Command5" << "X";
    }

    void startupTextsInTheirColours()
    {
        QFETCH(QRect, area);
        QFETCH(QColor, colour);
        QFETCH(QString, control);
        QFETCH(QString, text);
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        const int distance = nearest(shot, area, colour.rgb());
        QVERIFY2(distance <= 40, qPrintable(QString("nearest pixel is %1 off").arg(distance)));
        QWidget* w = form.findChild<QWidget*>(control);
        QVERIFY(w);
        const QString shown = control == "txcu" ? form.txcu().text()
            : qobject_cast<QAbstractButton*>(w)         ? static_cast<QAbstractButton*>(w)->text()
                                                        : static_cast<platform::Label*>(w)->caption();
        QCOMPARE(shown, text);
    }

    // Faces and backgrounds that no text covers, in their colours.
    void startupColours_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Command5 face") << QPoint(363, 157) << QColor(0, 192, 192);
        QTest::newRow("Command4 face") << QPoint(363, 197) << QColor(0, 192, 192);
        QTest::newRow("Command1 flat face") << QPoint(90, 230) << QColor(192, 255, 255);
        QTest::newRow("Command1 flat frame") << QPoint(88, 208) << QColor(0, 0, 0);
        QTest::newRow("pbuttons column 30: the desktop colour") << QPoint(57, 110) << QColor(0, 128, 128);
        QTest::newRow("Label5 opaque black") << QPoint(169, 103) << QColor(0, 0, 0);
        QTest::newRow("Label3 opaque, menu text black") << QPoint(33, 271) << QColor(0, 0, 0);
        QTest::newRow("pic1 window-frame black") << QPoint(140, 142) << QColor(0, 0, 0);
        QTest::newRow("Line1 below the volume panel") << QPoint(70, 251) << QColor(0, 0, 192);
    }

    void startupColours()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QCOMPARE(QColor(shot.pixel(at)), colour);
    }

    // Containers clip their children to their drawing areas: Label1 reaches past the
    // 95 x 95 area of Picture1 and shows its top-left 55 x 15; labne shows its top 23 rows.
    void containersClipTheirChildren()
    {
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.Label1().visibleRegion().boundingRect(), QRect(0, 0, 55, 15));
        QCOMPARE(form.labne().visibleRegion().boundingRect().height(), 23);
        QCOMPARE(form.Picture2().image().size(), QSize(31, 31));  // the 32 x 32 icon loses a row and a column
        // Nothing of Label1 shows below Picture1's bottom edge.
        const QImage shot = form.grab().toImage();
        QVERIFY(nearest(shot, QRect(65, 249, 55, 8), qRgb(128, 255, 255)) > 16);
    }

    // The control under a point, stacking and kinds considered.
    void topmostControl_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("control");
        QTest::newRow("Image1 over Label6") << QPoint(180, 30) << "Image1";
        QTest::newRow("Label6 beside Image1") << QPoint(100, 40) << "Label6";
        QTest::newRow("ipos over txcu") << QPoint(146, 288) << "ipos";
        QTest::newRow("Command1 over Picture1") << QPoint(90, 210) << "Command1";
        QTest::newRow("lbtime over Label5") << QPoint(220, 95) << "lbtime";
        QTest::newRow("Label1 in Picture1") << QPoint(70, 240) << "Label1";
        QTest::newRow("lines take no mouse") << QPoint(22, 250) << "Form1";
    }

    void topmostControl()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, control);
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QCOMPARE(nameOf(form.childAt(at) ? form.childAt(at) : &form), control);
    }

    // Fonts by pixel size; a control without its own takes its container's.
    void fonts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("lb, own") << "lb" << 13 << true;
        QTest::newRow("lbdur, seven-segment") << "lbdur" << 19 << true;
        QTest::newRow("Label2, the window's") << "Label2" << 18 << false;
        QTest::newRow("Command5, the window's") << "Command5" << 18 << false;
        QTest::newRow("Command1, own") << "Command1" << 11 << true;
        QTest::newRow("labplus, Picture1's") << "labplus" << 11 << false;
    }

    void fonts()
    {
        QFETCH(QString, control);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        RecordingMedia media;
        Form1 form(media);
        const QFont font = form.findChild<QWidget*>(control)->font();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        if (control == "lbdur")
            QVERIFY(font.family() != form.font().family());
    }

    // The first control of the tab order that can take the focus has it at the first
    // show (mp9's place), and Tab walks the order; labels and images are passed over.
    void focusAndTabOrder()
    {
        RecordingMedia media;
        Form1 form(media);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList walked{nameOf(QApplication::focusWidget())};
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << nameOf(QApplication::focusWidget());
        }
        QCOMPARE(walked, QStringList({"mp9", "pic1", "ipos", "txcu", "Command4", "Command5", "pallbuttons",
                                      "pbuttons", "Picture1", "picpuse", "picbalance", "Command1", "Picture2",
                                      "mp9"}));
    }

    // tm1 and tm3 tick from the start; tm2 does not until it gets an interval.
    void timersAtLoad()
    {
        RecordingMedia media;
        Form1 form(media);
        form.show();
        int ticks[3] = {0, 0, 0};
        platform::Timer* timers[3] = {&form.tm1(), &form.tm2(), &form.tm3()};
        for (int i = 0; i < 3; ++i) {
            auto chained = timers[i]->events.timer;
            timers[i]->events.timer = [&, i, chained] {
                ++ticks[i];
                if (chained)
                    chained();
            };
        }
        QTest::qWait(300);
        QVERIFY(ticks[0] > 0);
        QCOMPARE(ticks[1], 0);
        QVERIFY(ticks[2] > ticks[0]);
    }

    // Without a window manager's move (offscreen has none), a left-button move on the
    // strip moves the window with the pointer from there on; other buttons, and a press
    // on Image1 over the strip, do nothing.
    void dragFollowsThePointerWithoutAWindowManager_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("buttons");  // 1 left, 2 right, 3 left and right
        QTest::addColumn<bool>("moves");
        QTest::newRow("left alone") << QPoint(100, 40) << 1 << true;
        QTest::newRow("right alone") << QPoint(100, 40) << 2 << false;
        QTest::newRow("left and right") << QPoint(100, 40) << 3 << false;
        QTest::newRow("left on Image1") << QPoint(180, 30) << 1 << false;
    }

    void dragFollowsThePointerWithoutAWindowManager()
    {
        QFETCH(QPoint, press);
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        RecordingMedia media;
        Form1 form(media);
        form.move(100, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* w = form.windowHandle();
        const QPoint start = form.pos();
        if (buttons & 1)
            QTest::mousePress(w, Qt::LeftButton, {}, press);
        if (buttons & 2)
            QTest::mousePress(w, Qt::RightButton, {}, press);
        QTest::mouseMove(w, press + QPoint(20, 10));  // the drag begins here
        QCOMPARE(form.pos(), start);
        QTest::mouseMove(w, press + QPoint(50, 30));  // 30, 20 further on
        QCOMPARE(form.pos() - start, moves ? QPoint(30, 20) : QPoint());
        if (buttons & 2)
            QTest::mouseRelease(w, Qt::RightButton, {}, press);
        if (buttons & 1)
            QTest::mouseRelease(w, Qt::LeftButton, {}, press);
    }
};

QTEST_MAIN(Form1Test)
#include "tst_form1.moc"
