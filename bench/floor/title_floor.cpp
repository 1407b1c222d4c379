// A window of the player's size whose only work is a strip of the title box's size
// scrolled by the X server: the caption is drawn once into a pixmap (twice, one period
// apart), and each tick of a 60 ms timer copies the visible slice into the window by
// XCopyArea. Nothing is drawn on the client side per tick. Runs until it is killed or
// its window is closed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr unsigned kWindowW = 386, kWindowH = 331;  // the player's window
constexpr int kBoxX = 137, kBoxY = 121;             // the title box's drawing area
constexpr unsigned kBoxW = 167, kBoxH = 23;
constexpr long kTickNs = 60'000'000;     // the title's period
constexpr double kStepPx = 50.0 / 15.0;  // 50 twips a tick at 96 dpi
constexpr char kCaption[] = "Corvanta - pink noise.mp3";

Pixmap drawCaption(Display* d, Window w, GC gc)
{
    const Pixmap p = XCreatePixmap(d, w, 2 * kBoxW, kBoxH, unsigned(DefaultDepth(d, DefaultScreen(d))));
    XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
    XFillRectangle(d, p, gc, 0, 0, 2 * kBoxW, kBoxH);
    XSetForeground(d, gc, 0x00ffff);
    for (int copy = 0; copy < 2; ++copy)
        XDrawString(d, p, gc, 4 + copy * int(kBoxW), 16, kCaption, int(sizeof kCaption - 1));
    return p;
}

}  // namespace

int main()
{
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return 1;
    const int screen = DefaultScreen(d);
    const Window w =
        XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, kWindowW, kWindowH, 0, BlackPixel(d, screen), 0xc0c0c0);
    XSelectInput(d, w, ExposureMask);
    XStoreName(d, w, "title floor");
    const long pid = getpid();  // how the benchmark finds the window
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XGCValues values{};
    values.graphics_exposures = False;  // no NoExpose event back for each copy
    const GC gc = XCreateGC(d, w, GCGraphicsExposures, &values);
    const Pixmap caption = drawCaption(d, w, gc);
    XMapWindow(d, w);
    XFlush(d);

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    const itimerspec period{{0, kTickNs}, {0, kTickNs}};
    timerfd_settime(timer, 0, &period, nullptr);
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {timer, POLLIN, 0}};
    std::uint64_t ticks = 0;
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);  // an expose is answered by the next tick's copy
        }
        if (poll(fds, 2, -1) < 0 || (fds[0].revents & (POLLHUP | POLLERR)))
            break;
        if (fds[1].revents & POLLIN) {
            std::uint64_t expired = 0;
            if (read(timer, &expired, sizeof expired) == sizeof expired)
                ticks += expired;
            const int offset = int(double(ticks) * kStepPx) % int(kBoxW);
            XCopyArea(d, caption, w, gc, offset, 0, kBoxW, kBoxH, kBoxX, kBoxY);
            XFlush(d);
        }
    }
    XCloseDisplay(d);
    return 0;
}
