/*
 * Draws a push button by hand on top of QAbstractButton, which keeps the pressed state and decides
 * what counts as a click. Its clicked signal is passed on as Event::Click, while a MouseRelay is
 * given the same events object for the mouse. event() lets the base class act first, then keeps
 * mouse events from reaching the container.
 */
#include "controls/CommandButton.h"

#include "drawing/ControlText.h"
#include "drawing/SystemColors.h"
#include "input/MouseRelay.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>

namespace platform {

CommandButton::CommandButton(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QAbstractButton(&container), Placed(*this, containerUnit), style_(style)
{
    setFocusPolicy(Qt::StrongFocus);
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Pass, 0);
    connect(this, &QAbstractButton::clicked, this, [this] { events.raise(Event::Click); });
}

namespace {

// A focused button keeps Space, which clicks it, from the window's own keys.
bool isBareSpace(const QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier;
}

}  // namespace

bool CommandButton::event(QEvent* event)
{
    if (isBareSpace(event)) {
        // Accepting the override makes Qt deliver Space as an ordinary key press, which the base
        // class turns into a click, instead of matching it against shortcuts.
        event->accept();
        return true;
    }
    const bool handled = QAbstractButton::event(event);
    if (!isMouseEvent(event))
        return handled;
    event->accept();  // the button ignores other buttons and bare moves; they stop here
    return true;
}

void CommandButton::prepareText()
{
    // Uses the same size, alignment, text and font as paintEvent(), so the work done ahead fits
    // what is drawn later.
    platform::prepareText(rect(), Qt::AlignCenter, text(), font());
}

void CommandButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), style_.faceColor);
    paintEdge(p);
    const int sunk = isDown() ? 1 : 0;
    drawText(p, rect().translated(sunk, sunk), Qt::AlignCenter, text(), font(), systemColor(SystemColor::ButtonText));
    if (hasFocus()) {
        QPen dotted(systemColor(SystemColor::ButtonText), 1, Qt::DotLine);
        p.setPen(dotted);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
        // height, hence 4 against 3: at width 80 it runs from x = 3 to 76, leaving three pixels on
        // either side.
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

// The classic edge: two rings, light on the top left and dark on the bottom right while
// raised, the other way round while pressed.
void CommandButton::paintEdge(QPainter& p) const
{
    if (style_.flat) {
        p.setPen(systemColor(SystemColor::WindowFrame));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const QRect r = rect();
    const auto ring = [&p](const QRect& ringRect, QColor topLeft, QColor bottomRight) {
        p.setPen(topLeft);
        p.drawLine(ringRect.topLeft(), ringRect.topRight());
        p.drawLine(ringRect.topLeft(), ringRect.bottomLeft());
        // Drawn second, so the top right and bottom left corners, which both pairs of lines share,
        // take this colour.
        p.setPen(bottomRight);
        p.drawLine(ringRect.bottomLeft(), ringRect.bottomRight());
        p.drawLine(ringRect.topRight(), ringRect.bottomRight());
    };
    const QColor highlight = systemColor(SystemColor::ButtonHighlight);
    const QColor light = systemColor(SystemColor::ButtonLight);
    const QColor shadow = systemColor(SystemColor::ButtonShadow);
    const QColor dark = systemColor(SystemColor::ButtonDarkShadow);
    if (isDown()) {
        ring(r, dark, highlight);
        ring(r.adjusted(1, 1, -1, -1), shadow, light);
    } else {
        ring(r, highlight, dark);
        ring(r.adjusted(1, 1, -1, -1), light, shadow);
    }
}

}  // namespace platform
