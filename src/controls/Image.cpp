#include "controls/Image.h"

#include "input/MouseRelay.h"

#include <QPainter>

namespace platform {

Image::Image(QWidget& container, ScaleUnit containerUnit) : QWidget(&container), Placed(*this, containerUnit)
{
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
}

void Image::setPicture(const QImage& picture)
{
    if (picture.cacheKey() == picture_.cacheKey())
        return;  // the same picture (or none again): nothing to repaint
    picture_ = picture;
    update();
}

void Image::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);  // a picture of a higher scale drawn down
    p.drawImage(0, 0, picture_);
}

}  // namespace platform
