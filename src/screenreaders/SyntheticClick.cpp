/*
 * Sends mouse events straight to a widget once control is back in the event loop.
 */
#include "screenreaders/SyntheticClick.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// `held` is the buttons down after the event: the left one for a press, none for a release.
void sendButton(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButtons held)
{
    const QPointF local(point);
    QMouseEvent event(type, local, local, widget.mapToGlobal(local), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

void clickLater(QWidget& widget, QPoint point)
{
    // The widget is also the timer's context, so the call is dropped if it is destroyed first and
    // the captured reference is not used.
    QTimer::singleShot(0, &widget, [&widget, point] {
        // The press goes where the window system would send it: the topmost child there.
        QWidget* under = widget.childAt(point);
        QPointer<QWidget> target = under ? under : &widget;
        const QPoint local = target->mapFrom(&widget, point);
        sendButton(*target, QEvent::MouseButtonPress, local, Qt::LeftButton);
        // Handling the press may destroy the target; the QPointer is then null and no release is
        // sent.
        if (target)
            sendButton(*target, QEvent::MouseButtonRelease, local, Qt::NoButton);
    });
}

}  // namespace platform
