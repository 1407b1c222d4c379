/*
 * Queries the X server over one Xlib connection and turns the replies into Qt values. Most queries
 * copy what they need out of memory that Xlib allocated and then free it. The searches by process
 * and by class walk the window tree recursively and apply the single-window queries to what they
 * find. ClickCatcher works on the same connection, so the XDisplay must outlive it. Opening can
 * fail, and the queries use the connection unchecked, so isOpen() has to be asked first.
 */
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace e2e {

namespace {

Display* dpy(void* d)
{
    return static_cast<Display*>(d);
}

// Windows of other clients may be destroyed between two requests: such errors are
// expected and leave the answer empty.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Xlib's default handler ends the process on a protocol error. Returning instead lets the
    // failed call report its failure to the caller.
    return 0;
}

// Levels below the starting window that a search reaches. It bounds the number of round trips, as
// each window visited costs at least one request.
constexpr int kMaxDepth = 8;

}  // namespace

XDisplay::XDisplay()
{
    display_ = XOpenDisplay(nullptr);
    // Xlib keeps one error handler per process, so this one also applies to errors on other
    // connections of the test.
    if (display_)
        XSetErrorHandler(ignoreErrors);
}

XDisplay::~XDisplay()
{
    if (display_)
        XCloseDisplay(dpy(display_));
}

WindowId XDisplay::root() const
{
    return DefaultRootWindow(dpy(display_));
}

QSize XDisplay::screenSize() const
{
    Screen* s = DefaultScreenOfDisplay(dpy(display_));
    return {WidthOfScreen(s), HeightOfScreen(s)};
}

bool XDisplay::windowManagerRunning()
{
    // The property holds a window id, which cardinal() can read because it accepts any 32-bit
    // type.
    return cardinal(root(), "_NET_SUPPORTING_WM_CHECK").has_value();
}

unsigned long XDisplay::atom(const char* name)
{
    return XInternAtom(dpy(display_), name, False);
}

void XDisplay::sync()
{
    // Returns once the server has handled everything sent so far. False keeps the events already
    // queued.
    XSync(dpy(display_), False);
}

std::optional<uint32_t> XDisplay::cardinal(WindowId w, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<uint32_t> value;
    // The length 1 asks for one 32-bit unit, so a longer property gives its first value. Xlib
    // stores each format 32 item in a long, even where that has 64 bits, hence the cast before
    // narrowing.
    if (XGetWindowProperty(dpy(display_), w, atom(property), 0, 1, False, AnyPropertyType, &type, &format, &count,
                           &after, &data)
            == Success
        && data && count == 1 && format == 32)
        value = static_cast<uint32_t>(*reinterpret_cast<unsigned long*>(data));
    // Xlib can allocate a buffer even for an empty property, so it is freed whether or not a value
    // was taken.
    if (data)
        XFree(data);
    return value;
}

QStringList XDisplay::atoms(WindowId w, const char* property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QStringList names;
    // Reads at most 64 atoms; further ones are left out. A property of a type other than ATOM
    // comes back with a count of 0, and the list stays empty.
    if (XGetWindowProperty(dpy(display_), w, atom(property), 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data)
            == Success
        && data && format == 32) {
        const auto* list = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            if (char* name = XGetAtomName(dpy(display_), list[i])) {
                names << QString::fromLatin1(name);
                XFree(name);
            }
        }
    }
    if (data)
        XFree(data);
    return names;
}

QString XDisplay::wmName(WindowId w)
{
    char* name = nullptr;
    QString text;
    if (XFetchName(dpy(display_), w, &name) && name)
        text = QString::fromLocal8Bit(name);
    if (name)
        XFree(name);
    return text;
}

QString XDisplay::wmClassName(WindowId w)
{
    XClassHint hint{nullptr, nullptr};
    QString name;
    if (XGetClassHint(dpy(display_), w, &hint)) {
        if (hint.res_name)
            name = QString::fromLatin1(hint.res_name);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return name;
}

long XDisplay::wmState(WindowId w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // 0 is a real state (withdrawn), so -1 stands for no property.
    long state = -1;
    const Atom wmStateAtom = atom("WM_STATE");
    // The property's type is an atom of the same name, so it is passed twice. Of the two items
    // requested only the first, the state, is used.
    if (XGetWindowProperty(dpy(display_), w, wmStateAtom, 0, 2, False, wmStateAtom, &type, &format, &count, &after,
                           &data)
            == Success
        && data && count >= 1 && format == 32)
        state = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return state;
}

void XDisplay::collectByPid(WindowId under, uint32_t pid, QList<WindowId>& out, int depth)
{
    // An empty optional equals no number, so windows without the property never match. The search
    // goes on below a match, which puts parents before their children in the list.
    if (cardinal(under, "_NET_WM_PID") == pid)
        out << under;
    if (depth >= kMaxDepth)
        return;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy(display_), under, &rootReturn, &parent, &children, &n))
        return;
    for (unsigned int i = 0; i < n; ++i)
        collectByPid(children[i], pid, out, depth + 1);
    if (children)
        XFree(children);
}

QList<WindowId> XDisplay::windowsOf(qint64 pid)
{
    QList<WindowId> found;
    collectByPid(root(), static_cast<uint32_t>(pid), found, 0);
    return found;
}

WindowId XDisplay::viewableWindowOf(qint64 pid, QSize size)
{
    // With several matches the first in tree order wins.
    for (WindowId w : windowsOf(pid)) {
        if (mapState(w) == MapState::Viewable && geometry(w).size() == size)
            return w;
    }
    return 0;
}

MapState XDisplay::mapState(WindowId w)
{
    XWindowAttributes a{};
    if (!w || !XGetWindowAttributes(dpy(display_), w, &a))
        return MapState::Gone;
    switch (a.map_state) {
    case IsViewable: return MapState::Viewable;
    // The window itself is mapped but one of its ancestors is not.
    case IsUnviewable: return MapState::Unviewable;
    default: return MapState::Unmapped;
    }
}

QRect XDisplay::geometry(WindowId w)
{
    XWindowAttributes a{};
    if (!w || !XGetWindowAttributes(dpy(display_), w, &a))
        return {};
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame. Translating the window's own origin gives root coordinates: a client at (4, 24) in a
    // borderless frame at (100, 100) yields (104, 124).
    if (!XTranslateCoordinates(dpy(display_), w, root(), 0, 0, &x, &y, &child))
        return {};
    return {x, y, a.width, a.height};
}

std::optional<QList<QRect>> XDisplay::shapeRectangles(WindowId w)
{
    Bool boundingShaped = False, clipShaped = False;
    int xb = 0, yb = 0, xc = 0, yc = 0;
    unsigned int wb = 0, hb = 0, wc = 0, hc = 0;
    // Asked before the rectangles, because the server reports a default rectangle for an unshaped
    // window too, and the two cases could not be told apart afterwards.
    if (!w
        || !XShapeQueryExtents(dpy(display_), w, &boundingShaped, &xb, &yb, &wb, &hb, &clipShaped, &xc, &yc, &wc, &hc)
        || !boundingShaped)
        return std::nullopt;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(dpy(display_), w, ShapeBounding, &count, &ordering);
    QList<QRect> list;
    for (int i = 0; i < count; ++i)
        list << QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    if (rects)
        XFree(rects);
    return list;
}

void XDisplay::collectByClass(WindowId under, const QString& instance, QList<WindowId>& out, int depth)
{
    if (depth >= kMaxDepth)
        return;
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy(display_), under, &rootReturn, &parent, &children, &n))
        return;
    // Unlike the search by process, this tests the children only, so the starting window is never
    // in the result.
    for (unsigned int i = 0; i < n; ++i) {
        if (wmClassName(children[i]) == instance)
            out << children[i];
        collectByClass(children[i], instance, out, depth + 1);
    }
    if (children)
        XFree(children);
}

QList<WindowId> XDisplay::descendantsNamed(WindowId under, const QString& instance)
{
    QList<WindowId> found;
    collectByClass(under, instance, found, 0);
    return found;
}

WindowId XDisplay::inputFocus()
{
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(dpy(display_), &focus, &revertTo);
    return focus;
}

WindowId XDisplay::activeWindow()
{
    return cardinal(root(), "_NET_ACTIVE_WINDOW").value_or(0);
}

WindowId XDisplay::selectionOwner(const char* selection)
{
    return XGetSelectionOwner(dpy(display_), atom(selection));
}

WindowId XDisplay::topLevelAt(QPoint p)
{
    Window child = 0;
    int x = 0, y = 0;
    // Root to root leaves the point as it is; the call is made for `child`, which the server sets
    // to the mapped child holding the point.
    XTranslateCoordinates(dpy(display_), root(), root(), p.x(), p.y(), &x, &y, &child);
    return child;
}

void XDisplay::requestClose(WindowId w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = atom("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(atom("WM_DELETE_WINDOW"));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(dpy(display_), w, False, NoEventMask, &e);
    // No reply is awaited here, so without the flush the request could sit in Xlib's output
    // buffer.
    XFlush(dpy(display_));
}

ClickCatcher::ClickCatcher(XDisplay& x, QRect r) : x_(x)
{
    Display* d = dpy(x.native());
    XSetWindowAttributes a{};
    // Keeps the window manager from framing, placing or restacking the window.
    a.override_redirect = True;
    a.background_pixel = BlackPixel(d, DefaultScreen(d));
    a.event_mask = ButtonPressMask;
    window_ = XCreateWindow(d, x.root(), r.x(), r.y(), r.width(), r.height(), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    XMapWindow(d, window_);
    XLowerWindow(d, window_);
    // The window is mapped and lowered on the server when the constructor returns, so a click made
    // next can already reach it.
    XSync(d, False);
}

ClickCatcher::~ClickCatcher()
{
    Display* d = dpy(x_.native());
    XDestroyWindow(d, window_);
    XSync(d, False);
}

QList<QPoint> ClickCatcher::takePresses()
{
    Display* d = dpy(x_.native());
    // The round trip brings in the presses the server has already sent, so the loop below can read
    // the queue without waiting. It takes this window's presses only and leaves other events
    // queued.
    XSync(d, False);
    QList<QPoint> presses;
    XEvent e;
    while (XCheckWindowEvent(d, window_, ButtonPressMask, &e))
        presses << QPoint(e.xbutton.x_root, e.xbutton.y_root);
    return presses;
}

QImage XDisplay::grab(const QRect& rootArea)
{
    // The area must lie within the screen; otherwise the server refuses the request and the result
    // is a null image.
    XImage* image = XGetImage(dpy(display_), root(), rootArea.x(), rootArea.y(), unsigned(rootArea.width()),
                              unsigned(rootArea.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage picture;
    // Only this layout can be taken over as Format_RGB32 without converting pixels. The QImage
    // built here merely borrows the XImage's buffer, so the deep copy must be made before
    // XDestroyImage releases it.
    if (image->bits_per_pixel == 32 && image->byte_order == LSBFirst)
        picture = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
    XDestroyImage(image);
    return picture;
}

}  // namespace e2e
