/*
 * Watches one widget's mouse events and raises the matching control events. The filter sorts them
 * by type, argsOf() turns Qt's data into the hooks' arguments, and a flag set by a double click
 * lasts until its release, which then raises no Click. The mode decides last whether the widget
 * still gets the event.
 */
#include "input/MouseRelay.h"

#include <QMouseEvent>
#include <QWidget>

namespace platform {

// The widget is the relay's parent and deletes it; the events are held by reference and must live
// as long as mouse events can arrive.
MouseRelay::MouseRelay(QWidget& source, ControlEvents& events, ScaleUnit unit, Mode mode, int clickButtons)
    : QObject(&source), source_(source), events_(events), unit_(unit), mode_(mode), clickButtons_(clickButtons)
{
    source.setMouseTracking(true);  // moves with no button held count too
    source.installEventFilter(this);
}

bool MouseRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &source_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: pressed(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonDblClick: doubleClicked(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseButtonRelease: released(*static_cast<QMouseEvent*>(event)); break;
    case QEvent::MouseMove: {
        const auto& e = *static_cast<QMouseEvent*>(event);
        // No single button changed, so a move reports the held ones: left and right together give
        // 1 | 2 = 3.
        events_.raise(Event::MouseMove, argsOf(e, buttonCode(e.buttons())));
        break;
    }
    default: return false;
    }
    if (mode_ == Mode::Pass)
        return false;
    event->accept();
    return true;
}

MouseArgs MouseRelay::argsOf(const QMouseEvent& e, int button) const
{
    const QPointF p = e.position();
    return {button, shiftCode(e.modifiers()), fromPixels(float(p.x()), unit_), fromPixels(float(p.y()), unit_)};
}

void MouseRelay::pressed(const QMouseEvent& e)
{
    events_.raise(Event::MouseDown, argsOf(e, buttonCode(e.button())));
}

void MouseRelay::doubleClicked(const QMouseEvent& e)
{
    if (e.button() != Qt::LeftButton) {
        pressed(e);  // only the left button double-clicks
        return;
    }
    inDoubleClick_ = true;
    events_.raise(Event::DblClick);
}

void MouseRelay::released(const QMouseEvent& e)
{
    const int button = buttonCode(e.button());
    events_.raise(Event::MouseUp, argsOf(e, button));
    if (button == kLeftButton && inDoubleClick_) {
        inDoubleClick_ = false;
        return;
    }
    // The grab also delivers releases made outside the widget, so the position decides. A button
    // other than left, right or middle has code 0 and never clicks.
    if ((button & clickButtons_) && source_.rect().contains(e.position().toPoint()))
        events_.raise(Event::Click);
}

bool isMouseEvent(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return true;
    default: return false;
    }
}

}  // namespace platform
