#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

namespace platform {

// Moves a top-level window with the pointer while a button is held on one of its
// controls (the handle): through the window manager's own move where it offers one, and
// otherwise by following the pointer until the button goes up. The handle's presses set
// the grip point, so the window keeps the pointer where it was pressed.
class WindowMover : public QObject {
public:
    WindowMover(QWidget& window, QWidget& handle);

    // Called on a move of the handle while the moving button is held.
    void move();

    bool isFollowing() const { return following_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPointF grip_;     // pointer minus the window's top-left, at the press
    QPointF pointer_;  // the pointer's last global position over the handle
    bool following_ = false;
};

}  // namespace platform
