#pragma once

#include <QObject>
#include <QPointF>

class QWidget;

namespace platform {

// Moves a top-level window with the pointer while a button is held on one of its
// controls (the handle): through the window manager's own move where it offers one, and
// otherwise by following the pointer until the buttons are up. Either way the window keeps
// the pointer where it was at the move that started the drag.
class WindowMover : public QObject {
public:
    WindowMover(QWidget& window, QWidget& handle);

    // Called on a move of the handle while the moving button is held.
    void move();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QPointF pointer_;  // the pointer's last global position over the handle
    QPointF grip_;     // pointer minus the window's top-left, where following began
    bool following_ = false;
};

}  // namespace platform
