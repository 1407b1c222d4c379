/*
 * Talks raw xcb over Qt's own connection, reading the window manager's features from a root window
 * property and sending it messages through the root. atom() and windowManagerSupports() block for
 * replies; sendToWindowManager() waits for none. connection() may return null and the others don't
 * check for it, so callers must.
 */
#include "windowing/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <span>

namespace platform::x11 {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // The 0 (only_if_exists) has the server create a missing atom, so XCB_ATOM_NONE means the
    // request failed.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

bool windowManagerSupports(xcb_connection_t* connection, const char* feature)
{
    const xcb_atom_t wanted = atom(connection, feature);
    // Counted in 32-bit units, so up to 16384 bytes are read.
    constexpr uint32_t kMostAtoms = 4096;
    const auto cookie = xcb_get_property(connection, 0, rootWindow(connection), atom(connection, "_NET_SUPPORTED"),
                                         XCB_ATOM_ATOM, 0, kMostAtoms);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return false;
    bool found = false;
    // An unset property still gets a reply, with format 0, and so counts as unsupported.
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        for (xcb_atom_t a : std::span(atoms, size_t(xcb_get_property_value_length(reply)) / sizeof(xcb_atom_t)))
            found = found || (wanted != XCB_ATOM_NONE && a == wanted);
    }
    std::free(reply);
    return found;
}

void sendToWindowManager(xcb_connection_t* connection, const xcb_client_message_event_t& message)
{
    xcb_send_event(connection, 0, rootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb only queues requests; this also pushes out the pointer ungrab that WindowMover queues
    // just before.
    xcb_flush(connection);
}

}  // namespace platform::x11
