/*
 * Filters another widget's focus events to show or hide a dotted frame, which is fitted to the
 * surface and raised each time it appears.
 */
#include "drawing/FocusFrame.h"

#include <QFocusEvent>
#include <QPainter>

namespace platform {

FocusFrame::FocusFrame(QWidget& focusTaker, QWidget& surface) : QWidget(&surface)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    focusTaker.installEventFilter(this);
}

bool FocusFrame::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Window activation and a closing popup keep the earlier answer: a frame brought by Tab
        // comes back, and focus given by the mouse stays without one.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            byKeyboard_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
        showOver(byKeyboard_);
    } else if (event->type() == QEvent::FocusOut) {
        showOver(false);
    }
    // The event is not consumed, so the watched widget still handles its own focus change.
    return false;
}

// Over the surface's latest children too.
void FocusFrame::showOver(bool shown)
{
    if (shown) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(shown);
}

// Black under white dots, so that the frame stands out on any colour of the skin.
void FocusFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(frame);
    QPen dots(Qt::white, 1);
    dots.setDashPattern({1, 1});
    p.setPen(dots);
    p.drawRect(frame);
}

}  // namespace platform
