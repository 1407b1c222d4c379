#include "platform/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

// The filter goes on the handle after its own mouse relay, so it runs first and the
// pointer is up to date when the handle's move handler calls move().
WindowMover::WindowMover(QWidget& window, QWidget& handle) : QObject(&handle), window_(window)
{
    handle.installEventFilter(this);
}

void WindowMover::move()
{
    if (following_) {
        window_.move((pointer_ - grip_).toPoint());
        return;
    }
    // The window manager takes the pointer and moves the window until the release.
    if (QWindow* w = window_.windowHandle(); w && w->startSystemMove())
        return;
    following_ = true;
    grip_ = pointer_ - QPointF(window_.pos());
}

bool WindowMover::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: pointer_ = static_cast<QMouseEvent*>(event)->globalPosition(); break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            following_ = false;
        break;
    default: break;
    }
    return false;  // the handle's own events go on as usual
}

}  // namespace platform
