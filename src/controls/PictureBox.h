#pragma once

#include "controls/Control.h"

#include <QColor>
#include <QImage>
#include <QWidget>

namespace platform {

class MouseRelay;

// A picture box: a windowed control whose drawing area keeps its drawing in a persistent
// image (Format_RGB32, the drawing area's size) that the screen shows whenever the box is
// painted. The image takes the scale of the picture drawn into it (its device pixel ratio),
// and its size stays the drawing area's in logical pixels. With a border the box has a flat one-pixel frame and a drawing area 2 pixels
// narrower and lower than its outer size. Mouse events are in the box's own unit from the
// top-left corner of the drawing area; the box's children live in the drawing area
// (area()), are placed in that unit and are clipped by it.
class PictureBox : public QWidget, public Placed {
public:
    struct Style {
        bool border = true;
        ScaleUnit unit = ScaleUnit::Pixels;  // the box's own coordinate unit
        QColor backColor;
    };

    PictureBox(QWidget& container, ScaleUnit containerUnit, const Style& style);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    ScaleUnit scaleUnit() const;

    void clear();    // fill the image with the back colour and schedule a repaint
    void refresh();  // schedule a repaint after drawing into image()

    // Draws `picture` into the image unscaled from the top-left corner, its transparent
    // parts showing the back colour. With autoSize the box first takes the picture's size
    // (in logical pixels) plus its border; otherwise the picture is clipped to the drawing area.
    void setPicture(const QImage& picture, bool autoSize);

    QWidget& area() { return *area_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void resized() override;

private:
    bool border_;
    QColor backColor_;
    QImage image_;
    QWidget* area_;
    MouseRelay* relay_;
};

}  // namespace platform
