// The player window as first shown: the startup sequence before the first show, every
// control's text in its colour at its place, clipping by containers, fonts, focus and
// tab order, timers, and the drag where the window system offers no move of its own.
#include "FakeMediaControl.h"

#include "controls/Label.h"
#include "controls/PictureBox.h"
#include "controls/ScrollingCaption.h"
#include "controls/TextBox.h"
#include "controls/Timer.h"
#include "playback/TitleScroller.h"
#include "player/PlayerWindow.h"

#include <QAbstractButton>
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

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Load runs the startup sequence once, before anything is shown; the engine learns how
    // a file ends, rewinding first.
    void startupRunsBeforeTheFirstShow()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        media.windowVisible = [&] { return form.isVisible(); };
        QVERIFY(media.calls.isEmpty());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.hide();
        form.show();
        const QStringList settings = media.calls.filter(QRegularExpression(" at end "));
        QCOMPARE(settings, QStringList({"rewind at end true", "stop at end true"}));
        QCOMPARE(media.calls.filter("volume"), QStringList{"volume 7fff7fff"});
        QVERIFY(!media.visibleAtCall.contains(true));
    }

    void windowIsFramelessAtItsSize()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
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
        QTest::newRow("lb") << QRect(137 + 56, 121, 60, 16) << QColor(0, 255, 255) << "lb"
                            << "Corvanta";
        QTest::newRow("lbtime") << QRect(216, 88, 55, 16) << QColor(0, 255, 255) << "lbtime"
                                << "0:0 min.";
        QTest::newRow("lbdur") << QRect(200, 291, 41, 21) << QColor(0, 255, 255) << "lbdur"
                               << "0";
        QTest::newRow("Label2") << QRect(184, 288, 17, 25) << QColor(192, 255, 255) << "Label2"
                                << "/";
        QTest::newRow("Label4") << QRect(240, 288, 41, 25) << QColor(255, 255, 0) << "Label4"
                                << "sec.";
        QTest::newRow("Label5") << QRect(168, 80, 48, 25) << QColor(0, 255, 255) << "Label5"
                                << "Time";
        QTest::newRow("Label3") << QRect(32, 256, 89, 17) << QColor(128, 255, 255) << "Label3"
                                << "Balance";
        QTest::newRow("Label1") << QRect(65, 233, 55, 15) << QColor(128, 255, 255) << "Label1"
                                << "Volume";
        QTest::newRow("labplus") << QRect(33, 153, 17, 25) << QColor(192, 255, 255) << "labplus"
                                 << "+";
        QTest::newRow("txcu") << QRect(145, 289, 39, 24) << QColor(128, 255, 255) << "txcu"
                              << "0";
        QTest::newRow("Command1") << QRect(89, 209, 31, 22) << QColor(0, 0, 0) << "Command1"
                                  << "Mute";
        QTest::newRow("Command5") << QRect(362, 138, 13, 20) << QColor(0, 0, 0) << "Command5"
                                  << "X";
    }

    void startupTextsInTheirColours()
    {
        QFETCH(QRect, area);
        QFETCH(QColor, colour);
        QFETCH(QString, control);
        QFETCH(QString, text);
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        const int distance = nearest(shot, area, colour.rgb());
        QVERIFY2(distance <= 40, qPrintable(QString("nearest pixel is %1 off").arg(distance)));
        QWidget* w = form.findChild<QWidget*>(control);
        QVERIFY(w);
        const QString shown = control == "txcu" ? form.control<platform::TextBox>(Ctl::elapsedReadout).text()
                              : qobject_cast<QAbstractButton*>(w) ? static_cast<QAbstractButton*>(w)->text()
                              : control == "lb" ? form.control<platform::ScrollingCaption>(Ctl::title).caption()
                                                : static_cast<platform::Label*>(w)->caption();
        QCOMPARE(shown, text);
    }

    // Faces and backgrounds that no text covers, in their colours.
    void startupColours_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("exit button face") << QPoint(363, 157) << QColor(0, 192, 192);
        QTest::newRow("hide button face") << QPoint(363, 197) << QColor(0, 192, 192);
        QTest::newRow("mute button's flat face") << QPoint(90, 230) << QColor(192, 255, 255);
        QTest::newRow("mute button's flat frame") << QPoint(88, 208) << QColor(0, 0, 0);
        QTest::newRow("transport box column 30: the desktop colour") << QPoint(57, 110) << QColor(0, 128, 128);
        QTest::newRow("time label opaque black") << QPoint(169, 103) << QColor(0, 0, 0);
        QTest::newRow("balance label opaque, menu text black") << QPoint(33, 271) << QColor(0, 0, 0);
        QTest::newRow("title box window-frame black") << QPoint(140, 142) << QColor(0, 0, 0);
        QTest::newRow("balance bar below the volume panel") << QPoint(70, 251) << QColor(0, 0, 192);
    }

    void startupColours()
    {
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QImage shot = form.grab().toImage();
        QCOMPARE(QColor(shot.pixel(at)), colour);
    }

    // Containers clip their children to their drawing areas: the volume label reaches past
    // the 95 x 95 area of the volume panel and shows its top-left 55 x 15; the "-" label
    // shows its top 23 rows.
    void containersClipTheirChildren()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.control<platform::Label>(Ctl::volumeLabel).visibleRegion().boundingRect(), QRect(0, 0, 55, 15));
        QCOMPARE(form.control<platform::Label>(Ctl::volumeDown).visibleRegion().boundingRect().height(), 23);
        // The 32 x 32 icon loses a row and a column.
        QCOMPARE(form.control<platform::PictureBox>(Ctl::notesBox).image().size(), QSize(31, 31));
        // Nothing of the volume label shows below the volume panel's bottom edge.
        const QImage shot = form.grab().toImage();
        QVERIFY(nearest(shot, QRect(65, 249, 55, 8), qRgb(128, 255, 255)) > 16);
    }

    // The control under a point, stacking and kinds considered.
    void topmostControl_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("control");
        QTest::newRow("icon over the drag strip") << QPoint(180, 30) << "Image1";
        QTest::newRow("drag strip beside the icon") << QPoint(100, 40) << "Label6";
        QTest::newRow("knob over the elapsed readout") << QPoint(146, 288) << "ipos";
        QTest::newRow("mute button over the volume panel") << QPoint(90, 210) << "Command1";
        QTest::newRow("duration text over the time label") << QPoint(220, 95) << "lbtime";
        QTest::newRow("volume label in the volume panel") << QPoint(70, 240) << "Label1";
        QTest::newRow("lines take no mouse") << QPoint(22, 250) << "Form1";
    }

    void topmostControl()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, control);
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QCOMPARE(nameOf(form.childAt(at) ? form.childAt(at) : &form), control);
    }

    // Fonts by pixel size; a control without its own takes its container's.
    void fonts_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("title, own") << "lb" << 13 << true;
        QTest::newRow("duration seconds, seven-segment") << "lbdur" << 19 << true;
        QTest::newRow("slash, the window's") << "Label2" << 18 << false;
        QTest::newRow("exit button, the window's") << "Command5" << 18 << false;
        QTest::newRow("mute button, own") << "Command1" << 11 << true;
        QTest::newRow("\"+\", the volume panel's") << "labplus" << 11 << false;
    }

    void fonts()
    {
        QFETCH(QString, control);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        FakeMediaControl media;
        PlayerWindow form(media);
        const QFont font = form.findChild<QWidget*>(control)->font();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        if (control == "lbdur")
            QVERIFY(font.family() != form.font().family());
    }

    // The first control of the tab order that can take the focus has it at the first
    // show (the media player's place), and Tab walks the order; labels and images are
    // passed over.
    void focusAndTabOrder()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QStringList walked{nameOf(QApplication::focusWidget())};
        for (int i = 0; i < 13; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << nameOf(QApplication::focusWidget());
        }
        QCOMPARE(walked, QStringList({"mp9", "pic1", "ipos", "txcu", "Command4", "Command5", "pallbuttons", "pbuttons",
                                      "Picture1", "picpuse", "picbalance", "Command1", "Picture2", "mp9"}));
    }

    // The title and knob timers tick from the start; the elapsed readout's does not until
    // it gets an interval. With nothing playing the knob's timer looks once and then waits
    // to be woken: only the title's keeps ticking.
    void timersAtLoad()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        int ticks[3] = {0, 0, 0};
        platform::Timer* timers[3] = {&form.control<platform::Timer>(Ctl::titleTimer),
                                      &form.control<platform::Timer>(Ctl::elapsedTimer),
                                      &form.control<platform::Timer>(Ctl::knobTimer)};
        for (int i = 0; i < 3; ++i) {
            auto chained = timers[i]->events.timer;
            timers[i]->events.timer = [&, i, chained] {
                ++ticks[i];
                if (chained)
                    chained();
            };
        }
        QTest::qWait(300);
        QVERIFY(ticks[0] > 1);
        QCOMPARE(ticks[1], 0);
        QCOMPARE(ticks[2], 1);
        QCOMPARE(timers[2]->period(), 15);  // on, at 1 ms held to the floor
    }

    // Hidden or minimized, the title's timer stops; shown again, it ticks on, and the title
    // stands where the ticks missed meanwhile (at least two in 130 ms) would have put it.
    void titleHeldWhileUnseen()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        platform::Timer& timer = form.control<platform::Timer>(Ctl::titleTimer);
        const platform::ScrollingCaption& title = form.control<platform::ScrollingCaption>(Ctl::title);
        for (const bool minimize : {false, true}) {
            if (minimize)
                form.showMinimized();
            else
                form.hide();
            QCOMPARE(timer.period(), 0);
            const float before = title.currentLeft();
            QTest::qWait(130);
            QCOMPARE(title.currentLeft(), before);
            form.showNormal();
            QCOMPARE(timer.period(), 60);
            const float width = title.unitWidth();
            long ticks = 2;
            while (ticks < 1000 && playback::titleLeftAfter(before, ticks, width, 2505) != title.currentLeft())
                ++ticks;
            QVERIFY2(ticks < 1000, qPrintable(QStringLiteral("from %1 to %2, not two ticks or more of the rule")
                                                  .arg(before)
                                                  .arg(title.currentLeft())));
        }
    }

    // Hidden or minimized, the elapsed readout and the knob stop following the engine (the
    // window asks it nothing while nobody can see them); shown again, both show the
    // engine's position at once, before any tick.
    void followersHeldWhileUnseen()
    {
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const platform::TextBox& readout = form.control<platform::TextBox>(Ctl::elapsedReadout);
        const platform::PictureBox& knob = form.control<platform::PictureBox>(Ctl::knob);
        media.setDuration(100);
        media.setPlaying(true);
        form.control<platform::Timer>(Ctl::elapsedTimer).setInterval(1);  // as Play sets them
        form.control<platform::Timer>(Ctl::knobTimer).setEnabled(true);
        double position = 3.99;  // standing still just short of a change, the followers look every 15 ms
        for (const bool minimize : {false, true}) {
            media.setPosition(position);
            QTRY_COMPARE(readout.text(), QString::number(int(position)));
            QTest::qWait(50);
            const float knobBefore = knob.left();
            if (minimize)
                form.showMinimized();
            else
                form.hide();
            position += 40;
            media.setPosition(position);
            QTest::qWait(100);
            QCOMPARE(readout.text(), QString::number(int(position - 40)));
            QCOMPARE(knob.left(), knobBefore);
            form.showNormal();
            QCOMPARE(readout.text(), QString::number(int(position)));
            QVERIFY2(knob.left() > knobBefore, qPrintable(QStringLiteral("knob at %1").arg(knob.left())));
        }
    }

    // Clicks on the real window reach the engine through the event table: the transport's
    // command is that of the button last pressed with the left button, the balance that of
    // the face last pressed, Mute toggles, "+" and "-" step the device volume. No file is
    // loaded, so Play does nothing.
    void clicksReachTheEngine_data()
    {
        QTest::addColumn<QString>("clicks");  // "L x y" or "R x y", window pixels, ";" between
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("Stop") << "L 100 116" << QStringList{"stop", "seek 0"};
        QTest::newRow("Play without a file") << "L 70 116" << QStringList{};
        QTest::newRow("right click before any left press") << "R 100 116" << QStringList{};
        QTest::newRow("right click repeats the last left press")
            << "L 100 116;R 70 116" << QStringList{"stop", "seek 0", "stop", "seek 0"};
        QTest::newRow("balance R, C, L") << "L 40 290;L 75 290;L 105 290"
                                         << QStringList{"balance 10000", "balance 0", "balance -10000"};
        QTest::newRow("balance before any left press") << "R 40 290" << QStringList{};
        QTest::newRow("mute, unmute") << "L 100 220;L 100 220" << QStringList{"mute on", "mute off"};
        QTest::newRow("louder, quieter") << "L 40 165;L 40 235" << QStringList{"volume aaaaaaaa", "volume 7fff7fff"};
    }

    void clicksReachTheEngine()
    {
        QFETCH(QString, clicks);
        QFETCH(QStringList, calls);
        FakeMediaControl media;
        PlayerWindow form(media);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        media.calls.clear();
        for (const QString& click : clicks.split(';')) {
            const QStringList t = click.split(' ');
            const QPoint at(t[1].toInt(), t[2].toInt());
            QTest::mouseMove(form.windowHandle(), at);
            QTest::mouseClick(form.windowHandle(), t[0] == "L" ? Qt::LeftButton : Qt::RightButton, {}, at);
        }
        QCOMPARE(media.calls, calls);
    }

    // Without a window manager's move (offscreen has none), a left-button move on the
    // strip moves the window by the pointer's whole way from the press, its first step
    // included; other buttons, and a press on the icon over the strip, do nothing.
    void dragFollowsThePointerWithoutAWindowManager_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("buttons");  // 1 left, 2 right, 3 left and right
        QTest::addColumn<bool>("moves");
        QTest::newRow("left alone") << QPoint(100, 40) << 1 << true;
        QTest::newRow("right alone") << QPoint(100, 40) << 2 << false;
        QTest::newRow("left and right") << QPoint(100, 40) << 3 << false;
        QTest::newRow("left on the icon") << QPoint(180, 30) << 1 << false;
    }

    void dragFollowsThePointerWithoutAWindowManager()
    {
        QFETCH(QPoint, press);
        QFETCH(int, buttons);
        QFETCH(bool, moves);
        FakeMediaControl media;
        PlayerWindow form(media);
        form.move(100, 100);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QWindow* w = form.windowHandle();
        const QPoint start = form.pos();
        if (buttons & 1)
            QTest::mousePress(w, Qt::LeftButton, {}, press);
        if (buttons & 2)
            QTest::mousePress(w, Qt::RightButton, {}, press);
        // The pointer's way in screen pixels from the press; the window moves under it.
        const auto pointerAt = [&](QPoint way) { QTest::mouseMove(w, start + press + way - form.pos()); };
        pointerAt({20, 10});  // the drag begins here, with this first step
        QCOMPARE(form.pos() - start, moves ? QPoint(20, 10) : QPoint());
        pointerAt({50, 30});
        QCOMPARE(form.pos() - start, moves ? QPoint(50, 30) : QPoint());
        if (buttons & 2)
            QTest::mouseRelease(w, Qt::RightButton, {}, press);
        if (buttons & 1)
            QTest::mouseRelease(w, Qt::LeftButton, {}, press);
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
