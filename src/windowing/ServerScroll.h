#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include <xcb/xcb.h>

#include <atomic>
#include <memory>
#include <optional>

namespace platform {

// What a caption scrolling through its box looks like to the X server: the box's
// background once with the caption on it, and where the window shows which of its columns.
struct ScrollStrip {
    xcb_window_t window = 0;  // the native window the box is drawn on
    QImage pixels;            // Format_RGB32, device pixels, the box's height: the caption stands
                              // `box.width()` columns in, on the box's background all round
    QRect box;                // the box on the window, in device pixels
    QRect copied;             // the part of the box the copies write (what lies above the
                              // caption, such as a focus frame, stays as Qt drew it)
    QTransform device;        // the caption's logical pixels to the window's device pixels
    int captionTop = 0;       // the caption's top, in its logical pixels
    float unitsPerPixel = 1;  // of the caption's left
    float width = 0;          // the caption's width, in the unit of its left
    float boxWidth = 0;       // the box's width, in that unit

    // The column of `pixels` that the box's left device column shows for a caption whose
    // left is `left`: the caption stands at the device pixel its logical pixel maps to.
    int sourceColumn(float left) const;
};

// The rule by which a caption moves: its left after `ticks` ticks from `left`.
using ScrollRule = float (*)(float left, long ticks, float width, float boxWidth);

// Scrolls a caption through its box on the X server, from a thread of its own with its own
// connection: the strip goes to the server once per change (an X pixmap), and each tick of
// the thread's timer moves the caption by the rule and asks the server to copy the slice of
// the strip the box shows now into a child window of its own over the box. Nothing of it
// runs on the UI thread, and no pixel crosses the connection per tick. While the window is
// unmapped (hidden, minimized) or the box wholly covered the timer stops; when it shows
// again the caption stands where the rule, ticking meanwhile, would have put it.
class ServerScroll {
public:
    // Opens the connection and starts the thread; valid() says whether it could.
    ServerScroll(ScrollRule rule, int periodMs, float left);
    ~ServerScroll();
    ServerScroll(const ServerScroll&) = delete;
    ServerScroll& operator=(const ServerScroll&) = delete;

    bool valid() const;

    // Whether the server behind `connection` takes the strip as it is made: 32 bits a pixel,
    // least significant byte first, at the screen's depth.
    static bool serves(xcb_connection_t* connection);

    // From the UI thread: the picture to scroll from now on (an equal one changes nothing),
    // the caption's left set anew, and a copy of the box as it stands now (after Qt has
    // painted over it).
    void show(const ScrollStrip& strip);
    void setLeft(float left);
    void redraw();

    float left() const { return left_.load(std::memory_order_relaxed); }

private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
    std::atomic<float> left_;
    ScrollStrip handed_;  // the last strip shown, on the UI thread
};

}  // namespace platform
