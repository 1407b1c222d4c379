// How mouse events reach the controls of the real window: the topmost control under the
// pointer takes the press, reports (button, shift, x, y) in its unit from its drawing
// area, keeps the moves and the release while the button is held (also outside it), and
// gets Click and DblClick in the platform's order. Controls are logged by their object
// names.
#include "FakeMediaControl.h"

#include "player/PlayerWindow.h"

#include <QTest>
#include <QWindow>

using layout::Ctl;

namespace {

QString argsText(const platform::MouseArgs& a)
{
    return QString("(%1,%2,%3,%4)").arg(a.button).arg(a.shift).arg(QString::number(a.x), QString::number(a.y));
}

Qt::MouseButton buttonOf(const QString& token)
{
    return token == "L" ? Qt::LeftButton : token == "R" ? Qt::RightButton : Qt::MiddleButton;
}

Qt::KeyboardModifiers modifiersOf(const QString& token)
{
    Qt::KeyboardModifiers m;
    for (const QString& key : token.split('+', Qt::SkipEmptyParts))
        m |= key == "shift" ? Qt::ShiftModifier : key == "ctrl" ? Qt::ControlModifier : Qt::AltModifier;
    return m;
}

}  // namespace

class MouseDeliveryTest : public QObject {
    Q_OBJECT

private:
    FakeMediaControl media_;
    PlayerWindow* form_ = nullptr;
    QStringList log_;
    Qt::MouseButtons held_;

    // Replaces the mouse and click hooks of every control that has a widget (all but the
    // timers and the volume pictures) with a recorder. Lines take no mouse events at all.
    void recordAll()
    {
        for (std::size_t i = 0; i < layout::kControlCount; ++i) {
            platform::Control& control = form_->control<platform::Control>(Ctl(i));
            const auto* widget = dynamic_cast<QWidget*>(&control);
            if (!widget)
                continue;
            const QString name = widget->objectName();
            platform::ControlEvents& e = control.events;
            e.mouseDown = [this, name](const platform::MouseArgs& a) { log_ << name + ".MouseDown" + argsText(a); };
            e.mouseUp = [this, name](const platform::MouseArgs& a) { log_ << name + ".MouseUp" + argsText(a); };
            e.mouseMove = [this, name](const platform::MouseArgs& a) { log_ << name + ".MouseMove" + argsText(a); };
            e.click = [this, name] { log_ << name + ".Click"; };
            e.dblClick = [this, name] { log_ << name + ".DblClick"; };
        }
    }

    // Steps separated by ";": "press L x y [shift+ctrl]", "release L x y", "click R x y",
    // "dclick L x y", "move x y"; x and y are window pixels.
    void run(const QString& script)
    {
        QWindow* w = form_->windowHandle();
        for (const QString& step : script.split(';', Qt::SkipEmptyParts)) {
            const QStringList t = step.split(' ', Qt::SkipEmptyParts);
            if (t[0] == "move") {
                QTest::mouseMove(w, QPoint(t[1].toInt(), t[2].toInt()));
                continue;
            }
            const Qt::MouseButton b = buttonOf(t[1]);
            const QPoint p(t[2].toInt(), t[3].toInt());
            const Qt::KeyboardModifiers m = t.size() > 4 ? modifiersOf(t[4]) : Qt::KeyboardModifiers();
            // The pointer gets there first, as a real one does; that move is not part of the row.
            const qsizetype logged = log_.size();
            QTest::mouseMove(w, p);
            while (log_.size() > logged)
                log_.removeLast();
            if (t[0] == "press") {
                QTest::mousePress(w, b, m, p);
                held_ |= b;
            } else if (t[0] == "release") {
                QTest::mouseRelease(w, b, m, p);
                held_ &= ~b;
            } else if (t[0] == "click") {
                QTest::mouseClick(w, b, m, p);
            } else if (t[0] == "dclick") {
                QTest::mouseDClick(w, b, m, p);
            }
        }
    }

private slots:
    void initTestCase()
    {
        form_ = new PlayerWindow(media_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_));
        recordAll();
    }

    void cleanupTestCase() { delete form_; }

    void cleanup()
    {
        // Let go of anything a row left held, away from the log.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (held_ & b)
                QTest::mouseRelease(form_->windowHandle(), b, {}, QPoint(5, 5));
        }
        held_ = {};
        log_.clear();
    }

    void delivery_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        // Units: each control reports in its own unit from the top-left of its drawing area.
        QTest::newRow("pbuttons: pixels, no border")
            << "click L 37 101"
            << "pbuttons.MouseDown(1,0,10,5) pbuttons.MouseUp(1,0,10,5) pbuttons.Click";
        QTest::newRow("picpuse: twips inside its border")
            << "click L 305 280"
            << "picpuse.MouseDown(1,0,60,30) picpuse.MouseUp(1,0,60,30) picpuse.Click";
        QTest::newRow("picbalance: pixels inside its border")
            << "click L 40 280"
            << "picbalance.MouseDown(1,0,10,7) picbalance.MouseUp(1,0,10,7) picbalance.Click";
        QTest::newRow("ipos: pixels inside its border") << "click L 131 280"
                                                        << "ipos.MouseDown(1,0,2,2) ipos.MouseUp(1,0,2,2) ipos.Click";
        QTest::newRow("labplus: its container's twips")
            << "click L 35 160"
            << "labplus.MouseDown(1,0,30,105) labplus.MouseUp(1,0,30,105) labplus.Click";
        QTest::newRow("Label6: window pixels") << "press L 100 40"
                                               << "Label6.MouseDown(1,0,76,16)";
        QTest::newRow("window surface: pixels") << "click L 5 5"
                                                << "Form1.MouseDown(1,0,5,5) Form1.MouseUp(1,0,5,5) Form1.Click";

        // The topmost control takes the event; lines take none.
        QTest::newRow("Image1 over Label6") << "click L 180 30"
                                            << "Image1.MouseDown(1,0,4,6) Image1.MouseUp(1,0,4,6) Image1.Click";
        QTest::newRow("ipos over txcu: ipos's border row takes it") << "click L 146 288"
                                                                    << "";
        QTest::newRow("ipos over txcu: inside ipos") << "press L 146 287"
                                                     << "ipos.MouseDown(1,0,17,9)";
        QTest::newRow("txcu below ipos") << "press L 150 300"
                                         << "txcu.MouseDown(1,0,5,11)";
        QTest::newRow("Command1 over Picture1") << "press L 90 210"
                                                << "Command1.MouseDown(1,0,2,2)";
        QTest::newRow("lbtime over the right end of Label5") << "press L 220 95"
                                                             << "lbtime.MouseDown(1,0,4,7)";
        QTest::newRow("Line1 takes nothing") << "press L 22 250"
                                             << "Form1.MouseDown(1,0,22,250)";

        // Capture: the moves and the release keep coming, with x, y outside the control.
        QTest::newRow("capture outside, no Click")
            << "press L 37 101; move 10 90; release L 10 90"
            << "pbuttons.MouseDown(1,0,10,5) pbuttons.MouseMove(1,0,-17,-6) pbuttons.MouseUp(1,0,-17,-6)";
        QTest::newRow("capture outside in twips") << "press L 305 280; move 290 270"
                                                  << "picpuse.MouseDown(1,0,60,30) picpuse.MouseMove(1,0,-165,-120)";

        // Buttons, shift and the click order.
        QTest::newRow("double click")
            << "dclick L 35 160"
            << "labplus.MouseDown(1,0,30,105) labplus.MouseUp(1,0,30,105) labplus.Click labplus.DblClick "
               "labplus.MouseUp(1,0,30,105)";
        QTest::newRow("right click raises Click")
            << "click R 35 160"
            << "labplus.MouseDown(2,0,30,105) labplus.MouseUp(2,0,30,105) labplus.Click";
        QTest::newRow("middle click raises no Click") << "click M 35 160"
                                                      << "labplus.MouseDown(4,0,30,105) labplus.MouseUp(4,0,30,105)";
        QTest::newRow("move with no button") << "move 100 40"
                                             << "Label6.MouseMove(0,0,76,16)";
        QTest::newRow("move carries the sum of the buttons held")
            << "press L 100 40; press R 100 40; move 110 45"
            << "Label6.MouseDown(1,0,76,16) Label6.MouseDown(2,0,76,16) Label6.MouseMove(3,0,86,21)";
        QTest::newRow("shift state") << "press L 37 101 shift+ctrl"
                                     << "pbuttons.MouseDown(1,3,10,5)";
        QTest::newRow("command button: left click")
            << "click L 365 145"
            << "Command5.MouseDown(1,0,5,9) Command5.MouseUp(1,0,5,9) Command5.Click";
        QTest::newRow("command button: no Click for the right button")
            << "click R 365 145"
            << "Command5.MouseDown(2,0,5,9) Command5.MouseUp(2,0,5,9)";
    }

    void delivery()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        run(script);
        QCOMPARE(log_.join(' '), expected);
    }
};

QTEST_MAIN(MouseDeliveryTest)
#include "tst_mouse_delivery.moc"
