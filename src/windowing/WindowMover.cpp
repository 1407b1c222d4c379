#include "windowing/WindowMover.h"

#include "windowing/X11Connection.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// A global position as Qt gives it, in the logical pixels of `screen`, as the root
// window's device pixels. Each screen keeps its top-left corner where the device pixels
// have it and counts its own logical pixels from there, so on a screen of ratio 2 right of
// another the position is not simply twice the logical one.
QPointF onRoot(QPointF global, const QScreen& screen)
{
    const QPointF origin = screen.geometry().topLeft();
    return origin + (global - origin) * screen.devicePixelRatio();
}

}  // namespace

// The filter goes on the handle after its own mouse relay, so it runs first and the
// pointer is up to date when the handle's move handler calls move().
WindowMover::WindowMover(QWidget& window, QWidget& handle) : QObject(&handle), window_(window)
{
    handle.installEventFilter(this);
}

void WindowMover::move()
{
    if (following_) {
        follow();
        return;
    }
    if (startWindowManagerMove() || startCompositorMove())
        return;
    following_ = true;
    follow();
}

void WindowMover::follow()
{
    window_.move(pressOrigin_ + (pointer_ - pressPointer_).toPoint());
}

// Asks the window manager to move the window until the button goes up. The window manager
// moves it by the pointer's way from the place the message names, and only on the motions
// it sees itself, after it has taken the pointer: a flick of one motion is over before
// that. So the window is first put where the pointer's way so far takes it, and the
// message names the pointer's place now: its global position from the mouse event, taken
// back from the logical pixels of the window's screen to the root window's. Qt's own
// startSystemMove() would name the last pointer position as Qt maps it with its idea of
// where the window is, which lags behind a move the window manager has just made, and the
// next drag would jump by the last one.
bool WindowMover::startWindowManagerMove()
{
    xcb_connection_t* connection = x11::connection();
    QWindow* native = window_.windowHandle();
    if (!connection || !native || !x11::windowManagerSupports(connection, "_NET_WM_MOVERESIZE"))
        return false;
    follow();
    constexpr uint32_t kMove = 8, kLeftButton = 1, kFromApplication = 1;
    const QPointF root = native->screen() ? onRoot(pointer_, *native->screen()) : pointer_;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(native->winId());
    message.type = x11::atom(connection, "_NET_WM_MOVERESIZE");
    message.data.data32[0] = uint32_t(qRound(root.x()));
    message.data.data32[1] = uint32_t(qRound(root.y()));
    message.data.data32[2] = kMove;
    message.data.data32[3] = kLeftButton;
    message.data.data32[4] = kFromApplication;
    // The press grabbed the pointer for this client; the window manager needs it.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    x11::sendToWindowManager(connection, message);
    return true;
}

// Off X11 (Wayland) a client cannot place its window; the compositor moves it, from the
// press that this move belongs to, until the button goes up. On X11 the window manager's
// own move above is taken, or none is offered, and Qt's would be refused as well.
bool WindowMover::startCompositorMove()
{
    QWindow* native = window_.windowHandle();
    return !x11::connection() && native && native->startSystemMove();
}

bool WindowMover::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        pointer_ = pressPointer_ = static_cast<QMouseEvent*>(event)->globalPosition();
        pressOrigin_ = window_.pos();
        break;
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
