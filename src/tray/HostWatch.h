#pragma once

#include <QObject>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace tray {

// Follows the desktop's tray host without looking for it on a timer: on X, the owner of
// the screen's tray selection (the window it is destroyed with, and the announcement of a
// new one on the root window, on a connection of its own); over D-Bus, the StatusNotifier
// watcher's name. gone() tells that the host there was went away and none took its place.
class HostWatch : public QObject {
    Q_OBJECT
public:
    explicit HostWatch(QObject* parent = nullptr);
    ~HostWatch() override;

signals:
    void gone();

private:
    void watchX();
    void followOwner();
    void takeEvents();

    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    xcb_atom_t manager_ = XCB_ATOM_NONE;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
};

}  // namespace tray
