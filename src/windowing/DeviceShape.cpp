/*
 * Hands a region to the X server as a window's bounding shape, one X rectangle for each of the
 * region's, once the connection and the extension are known to be there.
 */
#include "windowing/DeviceShape.h"

#include "windowing/X11Connection.h"

#include <QWidget>

#include <xcb/shape.h>

#include <vector>

namespace platform {

bool shapeInDevicePixels(QWidget& window, const QRegion& device)
{
    xcb_connection_t* connection = x11::connection();
    if (!connection)
        return false;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return false;
    const auto id = xcb_window_t(window.winId());
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(device.rectCount()));
    for (const QRect& r : device)
        rects.push_back({int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()), uint16_t(r.height())});
    // SET replaces the earlier bounding shape whole, so an empty region leaves nothing of the
    // window showing.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         uint32_t(rects.size()), rects.data());
    xcb_flush(connection);
    return true;
}

}  // namespace platform
