#pragma once

#include <xcb/xcb.h>

// The X connection the application's windows live on, and the few requests the platform
// makes on it directly (window manager hints and messages Qt does not expose).
namespace platform::x11 {

// The application's connection to the X server; null off X11 (offscreen, Wayland).
xcb_connection_t* connection();

// The atom of `name`, interned on the server (a round trip); XCB_ATOM_NONE on failure.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

xcb_window_t rootWindow(xcb_connection_t* connection);

// Whether the running window manager lists `feature` in the root's _NET_SUPPORTED.
bool windowManagerSupports(xcb_connection_t* connection, const char* feature);

// Sends an EWMH client message about `window` to the root, where the window manager
// listens for it.
void sendToWindowManager(xcb_connection_t* connection, const xcb_client_message_event_t& message);

}  // namespace platform::x11
