#pragma once

class QWidget;

namespace platform {

// Whether a top-level window has a taskbar and pager entry; by default it has none. Window
// managers forget a window's states when it is unmapped (hidden), and read them again from
// the window when it is mapped, so the choice is written on the window before every map.
// Off X11 it does nothing.
class TaskbarHint {
public:
    explicit TaskbarHint(QWidget& window) : window_(window) {}

    // Call on the created but unmapped window, before each time it is shown: writes the
    // skip states (_NET_WM_STATE_SKIP_TASKBAR, _NET_WM_STATE_SKIP_PAGER) unless the window
    // is to have an entry. Qt adds its own states to the property then, rather than
    // replacing it.
    void beforeMap();

    // Gives the window a taskbar and pager entry (onTaskbar true) or takes them away again:
    // a mapped window by asking the window manager (a _NET_WM_STATE client message to the
    // root), a hidden one at its next map. False off X11.
    bool setTaskbarEntry(bool onTaskbar);

private:
    QWidget& window_;
    bool onTaskbar_ = false;
};

}  // namespace platform
