#include "windowing/ServerScroll.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform {
namespace {

constexpr long kNanos = 1000000000L;

long long nowNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * kNanos + t.tv_nsec;
}

timespec timespecOf(long long ns)
{
    return {time_t(ns / kNanos), long(ns % kNanos)};
}

// Bits a pixel of `depth` takes in an image; 0 where the server wants its bytes the other
// way round.
uint8_t bitsPerPixel(xcb_connection_t* connection, uint8_t depth)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel;
    return 0;
}

bool sameStrip(const ScrollStrip& a, const ScrollStrip& b)
{
    return a.window == b.window && a.box == b.box && a.copied == b.copied && a.device == b.device
           && a.captionTop == b.captionTop && a.unitsPerPixel == b.unitsPerPixel && a.width == b.width
           && a.boxWidth == b.boxWidth && a.pixels == b.pixels;
}

}  // namespace

int ScrollStrip::sourceColumn(float left) const
{
    const int pixel = int(std::lround(left / unitsPerPixel));
    const int corner = device.map(QPointF(pixel, captionTop)).toPoint().x();
    return std::clamp(box.x() - corner + box.width(), 0, std::max(pixels.width() - box.width(), 0));
}

struct ServerScroll::Thread {
    Thread(ScrollRule r, int periodMs, std::atomic<float>& l) : rule(r), periodNs(periodMs * 1000000LL), left(l) {}

    ~Thread()
    {
        if (worker.joinable()) {
            quit = true;
            wake();
            worker.join();
        }
        if (connection) {
            if (pixmap)
                xcb_free_pixmap(connection, pixmap);
            xcb_disconnect(connection);
        }
        for (const int fd : {timer, waker})
            if (fd >= 0)
                close(fd);
    }

    bool open()
    {
        connection = xcb_connect(nullptr, nullptr);
        timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
        waker = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (xcb_connection_has_error(connection) || timer < 0 || waker < 0)
            return false;
        gc = xcb_generate_id(connection);
        worker = std::thread([this] { run(); });
        return true;
    }

    void wake() const
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(waker, &one, sizeof one);
    }

    // The thread, named so that a look at the process's threads tells it from the others.
    void run()
    {
        pthread_setname_np(pthread_self(), "title scroll");
        pollfd fds[3] = {{xcb_get_file_descriptor(connection), POLLIN, 0}, {timer, POLLIN, 0}, {waker, POLLIN, 0}};
        while (!quit) {
            if (poll(fds, 3, -1) < 0)
                continue;
            if (fds[2].revents & POLLIN)
                takeNews();
            if (fds[0].revents & POLLIN)
                takeEvents();
            if (fds[1].revents & POLLIN)
                tick();
            if (xcb_connection_has_error(connection))
                break;
            xcb_flush(connection);
        }
    }

    void takeNews()
    {
        uint64_t n = 0;
        [[maybe_unused]] const ssize_t r = read(waker, &n, sizeof n);
        std::unique_lock lock(mutex);
        std::optional<ScrollStrip> strip = std::exchange(pendingStrip, std::nullopt);
        const std::optional<float> newLeft = std::exchange(pendingLeft, std::nullopt);
        const bool copy = std::exchange(pendingRedraw, false);
        lock.unlock();
        if (newLeft)
            left.store(*newLeft);
        if (strip)
            upload(std::move(*strip));
        if (copy || strip || newLeft)
            copySlice();
    }

    // A new window is watched for its mapping; a new picture goes to a pixmap of the
    // window's depth, and the box shows it.
    void upload(ScrollStrip strip)
    {
        const bool newWindow = strip.window != shown.window;
        if (newWindow)
            watch(strip.window);
        if (pixmap) {
            xcb_free_pixmap(connection, pixmap);
            pixmap = 0;
        }
        shown = std::move(strip);
        if (depth && !shown.pixels.isNull())
            makePixmap();
        placeBox();
        if (newWindow)
            takeEvents();  // also those read while the window's replies were awaited
        else
            updateTimer();
    }

    void makePixmap()
    {
        pixmap = xcb_generate_id(connection);
        const QImage& image = shown.pixels;
        xcb_create_pixmap(connection, depth, pixmap, shown.window, uint16_t(image.width()), uint16_t(image.height()));
        // Rows in pieces the server takes in one request.
        const uint32_t most = xcb_get_maximum_request_length(connection) * 4 - 64;
        const int rows = std::max(1, int(most / uint32_t(image.bytesPerLine())));
        for (int y = 0; y < image.height(); y += rows) {
            const int n = std::min(rows, image.height() - y);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(image.width()), uint16_t(n), 0,
                          int16_t(y), 0, depth, uint32_t(n * image.bytesPerLine()), image.constScanLine(y));
        }
    }

    // The copies go to a window of their own over the part of the box they write: a plain
    // rectangle, where the window under it is clipped by its outline, so each copy costs
    // the server one rectangle. It takes no input (the pointer's events go on to the window
    // under it) and has no background (until the first copy it shows what lies under it).
    // Without a picture to copy there is none, and the box shows what Qt painted.
    void placeBox()
    {
        const QRect& at = shown.copied;
        if (box && (!pixmap || boxParent != shown.window)) {
            xcb_destroy_window(connection, box);
            box = 0;
        }
        if (!pixmap || at.isEmpty())
            return;
        if (!box) {
            box = xcb_generate_id(connection);
            boxParent = shown.window;
            const uint32_t mask = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_VISIBILITY_CHANGE;
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, box, shown.window, int16_t(at.x()), int16_t(at.y()),
                              uint16_t(at.width()), uint16_t(at.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
            xcb_map_window(connection, box);
        } else if (at != boxAt) {
            const uint32_t place[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(at.width()), uint32_t(at.height())};
            xcb_configure_window(
                connection, box,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, place);
        }
        boxAt = at;
    }

    void watch(xcb_window_t window)
    {
        if (gcMade)
            xcb_free_gc(connection, gc);
        const uint32_t noExposures = 0;
        xcb_create_gc(connection, gc, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
        gcMade = true;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr);
        // 32 bits a pixel is what an RGB32 picture holds; other depths take no strip.
        depth = geometry && (geometry->depth == 24 || geometry->depth == 32)
                        && bitsPerPixel(connection, geometry->depth) == 32
                    ? geometry->depth
                    : 0;
        mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        covered = false;
        std::free(geometry);
        std::free(attributes);
    }

    // The window's mapping, and the box's visibility and exposures (an exposed box shows
    // nothing until it is copied to).
    void takeEvents()
    {
        bool exposed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY: mapped = true; break;
            case XCB_UNMAP_NOTIFY: mapped = false; break;
            case XCB_VISIBILITY_NOTIFY:
                covered =
                    reinterpret_cast<xcb_visibility_notify_event_t*>(event)->state == XCB_VISIBILITY_FULLY_OBSCURED;
                break;
            case XCB_EXPOSE: exposed = true; break;
            default: break;
            }
            std::free(event);
        }
        if (exposed)
            copySlice();
        updateTimer();
    }

    // Ticks while the box can be seen and has a strip to show; coming back, the caption
    // catches up with the ticks it missed, so that it stands where it would have.
    void updateTimer()
    {
        const bool run = mapped && !covered && pixmap;
        if (run == running)
            return;
        running = run;
        const long long now = nowNs();
        if (run) {
            if (nextTickNs && nextTickNs <= now) {
                const long long missed = (now - nextTickNs) / periodNs + 1;
                left.store(rule(left.load(), long(missed), shown.width, shown.boxWidth));
                nextTickNs += missed * periodNs;
            } else if (!nextTickNs) {
                nextTickNs = now + periodNs;
            }
            copySlice();
        }
        itimerspec due{};
        if (run) {
            due.it_value = timespecOf(nextTickNs);
            due.it_interval = timespecOf(periodNs);
        }
        timerfd_settime(timer, TFD_TIMER_ABSTIME, &due, nullptr);
    }

    void tick()
    {
        uint64_t ticks = 0;
        if (read(timer, &ticks, sizeof ticks) != sizeof ticks || ticks == 0)
            return;
        nextTickNs += static_cast<long long>(ticks) * periodNs;
        left.store(rule(left.load(), long(ticks), shown.width, shown.boxWidth));
        copySlice();
    }

    void copySlice()
    {
        if (!pixmap || !box || !mapped)
            return;
        const QRect& from = shown.box;
        const QRect& to = shown.copied;
        xcb_copy_area(connection, pixmap, box, gc, int16_t(shown.sourceColumn(left.load()) + to.x() - from.x()),
                      int16_t(to.y() - from.y()), 0, 0, uint16_t(to.width()), uint16_t(to.height()));
    }

    const ScrollRule rule;
    const long long periodNs;
    std::atomic<float>& left;

    xcb_connection_t* connection = nullptr;
    int timer = -1;
    int waker = -1;
    std::thread worker;
    std::atomic<bool> quit{false};

    // Handed over by the UI thread.
    std::mutex mutex;
    std::optional<ScrollStrip> pendingStrip;
    std::optional<float> pendingLeft;
    bool pendingRedraw = false;

    // The thread's own.
    ScrollStrip shown;
    xcb_gcontext_t gc = 0;
    bool gcMade = false;
    xcb_pixmap_t pixmap = 0;
    xcb_window_t box = 0;  // the copies' own window, a child of the one given
    xcb_window_t boxParent = 0;
    QRect boxAt;  // where it stands on that window
    uint8_t depth = 0;
    bool mapped = false;
    bool covered = false;
    bool running = false;
    long long nextTickNs = 0;
};

ServerScroll::ServerScroll(ScrollRule rule, int periodMs, float left)
    : thread_(std::make_unique<Thread>(rule, periodMs, left_)), left_(left)
{
    if (!thread_->open())
        thread_.reset();
}

ServerScroll::~ServerScroll() = default;

bool ServerScroll::serves(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen && bitsPerPixel(connection, screen->root_depth) == 32;
}

bool ServerScroll::valid() const
{
    return thread_ != nullptr;
}

void ServerScroll::show(const ScrollStrip& strip)
{
    if (sameStrip(handed_, strip))
        return;
    handed_ = strip;
    std::lock_guard lock(thread_->mutex);
    thread_->pendingStrip = strip;
    thread_->wake();
}

void ServerScroll::setLeft(float left)
{
    std::lock_guard lock(thread_->mutex);
    thread_->pendingLeft = left;
    thread_->wake();
}

void ServerScroll::redraw()
{
    std::lock_guard lock(thread_->mutex);
    thread_->pendingRedraw = true;
    thread_->wake();
}

}  // namespace platform
