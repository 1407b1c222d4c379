/*
 * Keeps one rendered picture of a text together with the look and scale it was made for. Drawing,
 * preparing ahead and direct access share that single entry, so alternating between two looks or
 * scales renders each time.
 */
#include "drawing/TextPicture.h"

#include "drawing/ControlText.h"
#include "drawing/DevicePixels.h"

#include <QPainter>

#include <cmath>

namespace platform {

void TextPicture::draw(QPainter& p, QPoint at, const TextLook& look)
{
    const QTransform device = p.deviceTransform();
    if (const double scale = plainScale(device); scale > 0) {
        const QImage& shown = picture(look, scale);
        if (shown.isNull())
            return;
        drawAtDevicePixels(p, at, shown);
        return;
    }
    // A rotated or unevenly scaled painter: no picture fits it, so the text is drawn as it is.
    const double narrowing = look.fitWidth > 0 ? narrowingToFit(look.font, look.text, look.fitWidth) : 1;
    drawText(p, QRect(at, look.size), look.flags, look.text, look.font, look.color, narrowing);
}

void TextPicture::prepare(const TextLook& look, double scale)
{
    picture(look, scale);
}

const QImage& TextPicture::picture(const TextLook& look, double scale)
{
    // The reference returned is to the member, so a later call with another look or scale changes
    // what it shows.
    if (look == look_ && scale == scale_)
        return picture_;
    // Stored before the early return below, so an empty result is remembered too.
    look_ = look;
    scale_ = scale;
    picture_ = {};
    // Rounded up so that a part pixel at the edge is kept: 33 logical pixels at 1.5 are 49.5,
    // which gives 50.
    const QSize device(int(std::ceil(look.size.width() * scale)), int(std::ceil(look.size.height() * scale)));
    if (look.text.isEmpty() || device.isEmpty())
        return picture_;
    picture_ = QImage(device, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(0);
    QPainter p(&picture_);
    p.scale(scale, scale);
    const double narrowing = look.fitWidth > 0 ? narrowingToFit(look.font, look.text, look.fitWidth) : 1;
    drawText(p, QRect(QPoint(), look.size), look.flags, look.text, look.font, look.color, narrowing);
    return picture_;
}

}  // namespace platform
