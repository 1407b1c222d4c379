#include "windowing/TaskbarHint.h"

#include "windowing/X11Connection.h"

#include <QWidget>

#include <array>

namespace platform {

using x11::atom;

bool skipTaskbar(QWidget& window)
{
    xcb_connection_t* connection = x11::connection();
    if (!connection)
        return false;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                             atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, uint32_t(skips.size()),
                        skips.data());
    xcb_flush(connection);
    return true;
}

bool setTaskbarEntry(QWidget& window, bool onTaskbar)
{
    xcb_connection_t* connection = x11::connection();
    if (!connection)
        return false;
    constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = onTaskbar ? kRemove : kAdd;
    message.data.data32[1] = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[2] = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    message.data.data32[3] = kFromApplication;
    x11::sendToWindowManager(connection, message);
    return true;
}

}  // namespace platform
