/*
 * Keeps a window off the taskbar and pager through its _NET_WM_STATE, by two routes. beforeMap()
 * writes the skip atoms into the property itself, while setTaskbarEntry() asks the window manager
 * by message to add or remove them. The two share onTaskbar_: once an entry is asked for,
 * beforeMap() adds nothing.
 */
#include "windowing/TaskbarHint.h"

#include "windowing/X11Connection.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <vector>

namespace platform {

using x11::atom;

namespace {

// A property request counts its length in 32-bit units, so this reads at most 64 atoms, 256 bytes.
constexpr uint32_t kMostStates = 64;

// The atoms of the window's _NET_WM_STATE; none when it has no such property.
std::vector<xcb_atom_t> statesOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t state)
{
    const auto cookie = xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, kMostStates);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<xcb_atom_t> states;
    // A property that does not exist is answered with type None and format 0, which fails here and
    // leaves the list empty.
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: a value of 8 holds two atoms.
        const auto all = std::span(atoms, size_t(xcb_get_property_value_length(reply)) / sizeof(xcb_atom_t));
        states.assign(all.begin(), all.end());
    }
    std::free(reply);
    return states;
}

}  // namespace

void TaskbarHint::beforeMap()
{
    xcb_connection_t* connection = x11::connection();
    if (!connection || onTaskbar_)
        return;
    const auto id = xcb_window_t(window_.winId());
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const std::array<xcb_atom_t, 2> skips = {atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                             atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    // Without a window manager the states stay from the last map: only missing ones go on.
    const std::vector<xcb_atom_t> present = statesOf(connection, id, state);
    std::vector<xcb_atom_t> missing;
    std::copy_if(skips.begin(), skips.end(), std::back_inserter(missing),
                 [&](xcb_atom_t a) { return std::find(present.begin(), present.end(), a) == present.end(); });
    if (missing.empty())
        return;
    // Appending keeps the states already there; with the taskbar atom present, only the pager atom
    // is added.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, uint32_t(missing.size()),
                        missing.data());
    xcb_flush(connection);
}

bool TaskbarHint::setTaskbarEntry(bool onTaskbar)
{
    xcb_connection_t* connection = x11::connection();
    if (!connection)
        return false;
    // Stored only when there is a connection, so a call that returns false leaves the earlier
    // choice standing.
    onTaskbar_ = onTaskbar;
    constexpr uint32_t kRemove = 0, kAdd = 1, kFromApplication = 1;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window_.winId());
    message.type = atom(connection, "_NET_WM_STATE");
    // One message changes both states together, as _NET_WM_STATE takes an action followed by up to
    // two atoms.
    message.data.data32[0] = onTaskbar ? kRemove : kAdd;
    message.data.data32[1] = atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[2] = atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    message.data.data32[3] = kFromApplication;
    x11::sendToWindowManager(connection, message);
    return true;
}

}  // namespace platform
