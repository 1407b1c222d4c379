/*
 * Wraps an XCB connection in blocking queries: each request is sent and its reply awaited at once,
 * then copied into Qt values and freed here. A failed request passes a null reply, which turns
 * into an empty or zero result instead of an error. Property reads go through cardinals(), and the
 * window search builds on it together with geometry(). The methods use the connection without
 * checking it, so callers must see isOpen() return true first.
 */
#include "XServer.h"

#include <cstdlib>
#include <cstring>

XServer::XServer()
{
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that object must still be disconnected.
    // Nulling the pointer makes isOpen() false and keeps the destructor from disconnecting twice.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XServer::~XServer()
{
    if (connection_)
        xcb_disconnect(connection_);
}

xcb_atom_t XServer::atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return a;
}

QByteArray XServer::atomName(xcb_atom_t a)
{
    auto* reply = xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, a), nullptr);
    QByteArray name;
    if (reply)
        name = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    std::free(reply);
    return name;
}

QList<uint32_t> XServer::cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024), nullptr);
    QList<uint32_t> values;
    // A missing property or one of another type comes back with a format other than 32, so the
    // list stays empty.
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: 12 bytes give 3 values. The request's limit of 1024 counts
        // 32-bit units.
        values = QList<uint32_t>(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool XServer::windowManagerRunning()
{
    return !cardinals(root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).isEmpty();
}

xcb_window_t XServer::search(xcb_window_t under, qint64 pid, QSize size, int depth)
{
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, under), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    xcb_window_t found = 0;
    for (int i = 0; i < count && !found; ++i) {
        auto* attrs = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
        const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attrs);
        // Skipping the whole subtree loses nothing, since no descendant of an unviewable window is
        // viewable.
        if (!viewable)
            continue;
        if (cardinals(children[i], pidAtom, XCB_ATOM_CARDINAL) == QList<uint32_t>{uint32_t(pid)}
            && geometry(children[i]).size() == size)
            found = children[i];
        else if (depth > 0)
            found = search(children[i], pid, size, depth - 1);  // inside a frame or a panel
    }
    std::free(tree);
    return found;
}

xcb_window_t XServer::windowOf(qint64 pid, QSize size)
{
    // Depth 2 covers three levels: the root's children, their children and one level below.
    return search(root_, pid, size, 2);
}

QRect XServer::geometry(xcb_window_t window)
{
    auto* g = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    // xcb_get_geometry gives a position relative to the parent, so the window's own (0,0) is
    // translated to root coordinates instead.
    auto* t = xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0),
                                              nullptr);
    QRect r;
    if (g && t)
        r = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(g);
    std::free(t);
    return r;
}

QStringList XServer::atoms(xcb_window_t window, const char* property)
{
    QStringList names;
    for (uint32_t a : cardinals(window, atom(property), XCB_ATOM_ATOM))
        names << QString::fromLatin1(atomName(a));
    return names;
}

void XServer::requestClose(xcb_window_t window)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    // No reply is awaited here, so without the flush the event could stay in the output buffer.
    xcb_flush(connection_);
}
