#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The test's own client connection to the session's X server, to ask it about windows
// from outside the player: where they are, whether they are mapped, their shape, their
// properties, and the tray host's children. Requests on windows that have gone away fail
// quietly (an empty answer), as the player's windows may vanish at any moment.
namespace e2e {

using WindowId = unsigned long;  // an X window id (XID)

enum class MapState { Gone, Unmapped, Unviewable, Viewable };

class XDisplay {
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    bool isOpen() const { return display_ != nullptr; }
    WindowId root() const;
    QSize screenSize() const;
    // Whether a window manager runs: the root names its check window.
    bool windowManagerRunning();

    // Every window in the tree whose _NET_WM_PID is `pid`, viewable or not.
    QList<WindowId> windowsOf(qint64 pid);
    // The viewable window of `pid` with the client size `size`, or 0.
    WindowId viewableWindowOf(qint64 pid, QSize size);

    MapState mapState(WindowId w);
    // The window's rectangle in root coordinates; empty when it is gone.
    QRect geometry(WindowId w);
    // The bounding shape's rectangles, relative to the window; nullopt when it has none
    // (a plain rectangle) or is gone.
    std::optional<QList<QRect>> shapeRectangles(WindowId w);

    QStringList atoms(WindowId w, const char* property);
    std::optional<uint32_t> cardinal(WindowId w, const char* property);
    QString wmName(WindowId w);
    QString wmClassName(WindowId w);  // the instance part of WM_CLASS
    long wmState(WindowId w);         // WM_STATE: 0 withdrawn, 1 normal, 3 iconic; -1 none

    // Windows below `under` (any depth) whose WM_CLASS instance is `instance`.
    QList<WindowId> descendantsNamed(WindowId under, const QString& instance);
    // The window that has the keyboard focus: 0 for none, 1 for PointerRoot (whatever
    // window the pointer is over).
    WindowId inputFocus();
    // The window manager's active window (_NET_ACTIVE_WINDOW), or 0.
    WindowId activeWindow();
    // The owner of a selection such as _NET_SYSTEM_TRAY_S0, or 0.
    WindowId selectionOwner(const char* selection);
    // The top-level child of the root (a client or its frame) that holds the point, as the
    // X server finds it for pointer events (shapes included); 0 over the bare root.
    WindowId topLevelAt(QPoint rootPoint);
    // What the screen shows in `rootArea`, as a screenshot has it but at once (one image
    // request, no program started): for watching something that changes every few ms.
    // Format_RGB32; null where the screen's pixels are not 32 bits.
    QImage grab(const QRect& rootArea);

    // A close request, as a window manager or taskbar sends it: WM_DELETE_WINDOW.
    void requestClose(WindowId w);

    void sync();
    void* native() const { return display_; }

private:
    unsigned long atom(const char* name);
    void collectByPid(WindowId under, uint32_t pid, QList<WindowId>& out, int depth);
    void collectByClass(WindowId under, const QString& instance, QList<WindowId>& out, int depth);

    void* display_ = nullptr;  // Display*
};

// A plain window of the test's own, kept at the bottom of the stack at a rectangle of the
// screen, that notes every button press it receives: what lies below the player there.
class ClickCatcher {
public:
    ClickCatcher(XDisplay& x, QRect rootRect);
    ~ClickCatcher();
    ClickCatcher(const ClickCatcher&) = delete;
    ClickCatcher& operator=(const ClickCatcher&) = delete;

    // Button presses received since the last call, as root points.
    QList<QPoint> takePresses();

private:
    XDisplay& x_;
    WindowId window_ = 0;
};

}  // namespace e2e
