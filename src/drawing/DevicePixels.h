#pragma once

class QImage;
class QPainter;
class QPointF;
class QTransform;

namespace platform {

// The painter's scale where it only scales (evenly) and moves, as a widget's painter on a
// screen of some device pixel ratio does: that ratio. 0 under any other transform.
double plainScale(const QTransform& device);

// Draws `picture`, made at device pixels, pixel for pixel with its top-left corner at the
// device pixel nearest to `at` (the painter's logical pixels). For a plain-scale painter.
void drawAtDevicePixels(QPainter& p, const QPointF& at, const QImage& picture);

}  // namespace platform
