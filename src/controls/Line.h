#pragma once

#include "controls/Control.h"

#include <QColor>
#include <QLine>
#include <QWidget>

namespace platform {

// A line: a windowless control drawn on its container's surface from one end point to
// the other (pixels of the container), in its colour and width, with round ends. It
// takes no mouse events: they go to whatever lies beneath.
class Line : public QWidget, public Control {
public:
    Line(QWidget& container, QLine ends, QColor color, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine ends_;
    QColor color_;
    int width_;
};

}  // namespace platform
