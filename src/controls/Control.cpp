/*
 * Keeps a control's position unrounded in its container's unit and leads each change through
 * move() and place() to placeAt(), where a derived control can take over.
 */
#include "controls/Control.h"

#include <QWidget>

#include <cmath>

namespace platform {

Placed::Placed(QWidget& self, ScaleUnit containerUnit) : self_(self), containerUnit_(containerUnit) {}

float Placed::unitWidth() const
{
    return fromPixels(float(pixelWidth()), containerUnit_);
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
    // Rounds afresh from the stored position, so small moves add up: at one pixel per unit, three
    // steps of 0.4 from 0 give pixels 0, 1 and 1.
    const auto px = [this](float v) { return int(std::lround(toPixels(v, containerUnit_))); };
    placeAt({px(left_), px(top_)});
}

void Placed::placeAt(QPoint pixels)
{
    self_.move(pixels);
}

int Placed::pixelWidth() const
{
    return self_.width();
}

}  // namespace platform
