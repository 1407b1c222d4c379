#pragma once

#include "controls/Control.h"

#include <QImage>
#include <QWidget>

namespace platform {

// An image: a windowless control that shows its picture at its natural size from its
// top-left corner, never stretched, clipped to its own size; transparent parts of the
// picture show what lies beneath. Mouse events are in the container's unit. Setting the
// picture it shows again repaints nothing.
// Setting the picture it shows again repaints nothing.
class Image : public QWidget, public Placed {
public:
    Image(QWidget& container, ScaleUnit containerUnit);

    void setPicture(const QImage& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

}  // namespace platform
