/*
 * Watches two sources for the loss of the tray host and turns both into gone(). The X half opens a
 * connection, reads who owns the tray selection, asks for that window's structure events and
 * handles them when the socket notifier reports input. The D-Bus half waits for the watcher's name
 * to leave the session bus. owner_ ties the X steps together: followOwner() sets it and
 * takeEvents() compares destroyed windows with it.
 */
#include "tray/HostWatch.h"

#include "windowing/X11Connection.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

#include <cstdlib>
#include <string>

namespace tray {

HostWatch::HostWatch(QObject* parent) : QObject(parent)
{
    if (platform::x11::connection())
        watchX();
    auto* watcher =
        new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Losing the watcher does not settle it, since an X tray may still be there; Qt is asked
        // before the loss is reported.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            emit gone();
    });
}

HostWatch::~HostWatch()
{
    if (connection_)
        xcb_disconnect(connection_);
}

void HostWatch::watchX()
{
    int screen = 0;
    connection_ = xcb_connect(nullptr, &screen);
    // xcb_connect returns an object even when it fails, so the error is tested instead of null,
    // and the failed connection still has to be disconnected.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    selection_ = platform::x11::atom(connection_, name.c_str());
    manager_ = platform::x11::atom(connection_, "MANAGER");
    // A new host announces itself to the root window's structure listeners.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, platform::x11::rootWindow(connection_), XCB_CW_EVENT_MASK, &mask);
    // The root window's events are asked for before the owner is read, so a host that announces
    // itself in between still arrives as an event.
    followOwner();
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HostWatch::takeEvents);
}

// The owner now, and the end of its window asked for.
void HostWatch::followOwner()
{
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, selection_), nullptr);
    owner_ = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    if (owner_ != XCB_WINDOW_NONE) {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, owner_, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_flush(connection_);
}

void HostWatch::takeEvents()
{
    bool lost = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == owner_) {
            followOwner();
            // The verdict waits until the queue is empty: a destroyed host followed by a new one's
            // announcement in the same batch emits nothing.
            lost = owner_ == XCB_WINDOW_NONE;
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            // The second data item of a MANAGER message is the selection taken, so managers of
            // other selections are passed over.
            if (message->type == manager_ && message->data.data32[1] == selection_) {
                followOwner();
                lost = false;
            }
        }
        std::free(event);
    }
    // A broken connection can leave its socket readable, which would make the notifier fire
    // without end.
    if (xcb_connection_has_error(connection_))
        notifier_->setEnabled(false);
    if (lost)
        emit gone();
}

}  // namespace tray
