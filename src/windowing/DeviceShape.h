#pragma once

#include <QRegion>

class QWidget;

namespace platform {

// Sets the X shape of `window`'s native window (made here if it is not yet) to `device`, a
// region in the window's device pixels, so that at a device pixel ratio above 1 the outline
// follows the screen's pixels rather than the logical ones a mask is given in. The shape
// cuts both what shows and where the pointer reaches the window. False off X11 or without
// the shape extension.
bool shapeInDevicePixels(QWidget& window, const QRegion& device);

}  // namespace platform
