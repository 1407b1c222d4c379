#pragma once

#include "input/ControlEvents.h"
#include "numbers/ScaleUnit.h"

#include <QObject>

class QMouseEvent;
class QWidget;

namespace platform {

// Turns the Qt mouse events of one widget into the events of its control:
// - MouseDown, MouseUp and MouseMove as (button, shift, x, y), x and y in `unit` from the
//   widget's top-left corner. Qt's implicit grab keeps the moves and the release coming to
//   the widget that took the press, with x and y outside it, until the buttons are up.
// - Click after a release over the widget of a button in `clickButtons`.
// - A left double click runs MouseDown, MouseUp, Click, DblClick, MouseUp: the second
//   press raises DblClick alone, and its release raises MouseUp without a Click.
// A consuming relay takes the events, so they never reach the widget's own handlers or
// its parent; a passing one lets the widget (a button, a text field) handle them too.
class MouseRelay : public QObject {
public:
    enum class Mode { Consume, Pass };

    MouseRelay(QWidget& source, ControlEvents& events, ScaleUnit unit, Mode mode, int clickButtons);

    ScaleUnit unit() const { return unit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MouseArgs argsOf(const QMouseEvent& e, int button) const;
    void pressed(const QMouseEvent& e);
    void doubleClicked(const QMouseEvent& e);
    void released(const QMouseEvent& e);

    QWidget& source_;
    ControlEvents& events_;
    ScaleUnit unit_;
    Mode mode_;
    int clickButtons_;
    bool inDoubleClick_ = false;
};

// Whether `event` is a mouse press, release, double click or move. A control takes every
// such event over its rectangle, also those it does nothing with (a press on a box's
// border, a right press on a command button): none goes on to its container.
bool isMouseEvent(const QEvent* event);

}  // namespace platform
