#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

namespace platform {

// Moves a top-level window with the pointer while a button is held on one of its
// controls (the handle): through the window manager's or the compositor's own move where
// it offers one, and otherwise by following the pointer until the buttons are up. Either
// way the window moves by the pointer's whole way from the press, the steps before the
// move began included.
class WindowMover : public QObject {
public:
    WindowMover(QWidget& window, QWidget& handle);

    // Called on a move of the handle while the moving button is held.
    void move();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool startWindowManagerMove();
    bool startCompositorMove();
    void follow();  // puts the window where the pointer's way from the press takes it

    QWidget& window_;
    QPointF pointer_;       // the pointer's last global position over the handle
    QPointF pressPointer_;  // its global position at the last press
    QPoint pressOrigin_;    // the window's top-left at that press
    bool following_ = false;
};

}  // namespace platform
