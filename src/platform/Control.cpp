/*
 * Keeps a widget's position in its container's unit and moves the widget to the matching whole
 * pixel.
 */
#include "platform/Control.h"

#include <QWidget>

#include <cmath>

namespace platform {

Placed::Placed(QWidget& self, ScaleUnit containerUnit) : self_(self), containerUnit_(containerUnit) {}

float Placed::unitWidth() const
{
    return fromPixels(float(self_.width()), containerUnit_);
}

void Placed::setLeft(float left)
{
    move(left, top_);
}

void Placed::move(float left, float top)
{
    left_ = left;
    top_ = top;
    place();
}

void Placed::setPixelGeometry(const QRect& rect)
{
    self_.resize(rect.size());
    resized();
    move(fromPixels(float(rect.left()), containerUnit_), fromPixels(float(rect.top()), containerUnit_));
}

void Placed::place()
{
    // Rounded only for the widget: 100 twips are 6.67 pixels and land on 7, while left_ and top_
    // keep the exact value.
    const auto px = [this](float v) { return int(std::lround(toPixels(v, containerUnit_))); };
    self_.move(px(left_), px(top_));
}

}  // namespace platform
