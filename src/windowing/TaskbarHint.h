#pragma once

class QWidget;

namespace platform {

// Keeps a top-level window off the taskbar and the pager: adds _NET_WM_STATE_SKIP_TASKBAR
// and _NET_WM_STATE_SKIP_PAGER to its native window. Call it on the created but unmapped
// window: window managers read the state when the window is mapped, and Qt adds its own
// states to the property then rather than replacing it. Off X11 it does nothing and says
// so by returning false.
bool skipTaskbar(QWidget& window);

// Gives a mapped top-level window a taskbar and pager entry (onTaskbar true) or takes them
// away again, by asking the window manager (a _NET_WM_STATE client message to the root).
// Off X11 it does nothing and returns false.
bool setTaskbarEntry(QWidget& window, bool onTaskbar);

}  // namespace platform
