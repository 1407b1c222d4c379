#pragma once

#include <QImage>
#include <QSize>

#include <cmath>

namespace platform {

// A control's persistent image of logical `size` kept at `scale` device pixels to the pixel
// (the scale of the pictures drawn into it): Format_RGB32, the size times the scale rounded
// up, with that device pixel ratio, so that painters on it and drawing it take logical
// coordinates.
inline QImage persistentImage(QSize size, qreal scale)
{
    constexpr qreal kSlack = 1e-6;
    QImage image(int(std::ceil(size.width() * scale - kSlack)), int(std::ceil(size.height() * scale - kSlack)),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace platform
