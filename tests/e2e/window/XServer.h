#pragma once

#include <QRect>
#include <QStringList>

#include <xcb/xcb.h>

// The test's own connection to the X server of the session: finding the player's window
// and asking the server about it.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    bool windowManagerRunning();

    // The viewable window of `size` whose _NET_WM_PID is `pid`, or 0. The size tells the
    // player's window from its tray icon, which carries the same process id.
    xcb_window_t windowOf(qint64 pid, QSize size);
    // The window's rectangle on the screen (its client area, without any frame).
    QRect geometry(xcb_window_t window);
    // The names of the atoms an ATOM-list property holds.
    QStringList atoms(xcb_window_t window, const char* property);
    // A close request, as a window manager or taskbar sends it: WM_DELETE_WINDOW.
    void requestClose(xcb_window_t window);

private:
    xcb_atom_t atom(const char* name);
    QByteArray atomName(xcb_atom_t atom);
    QList<uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    xcb_window_t search(xcb_window_t under, qint64 pid, QSize size, int depth);

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};
