#pragma once

#include "input/ControlEvents.h"
#include "numbers/ScaleUnit.h"

#include <QRect>

class QWidget;

namespace platform {

// What every control has: the events it raises to its owner.
class Control {
public:
    virtual ~Control() = default;

    // Does ahead what the first paint of the control's text needs (loading its face,
    // rendering its glyphs), while the window waits for something else.
    virtual void prepareText() {}

    ControlEvents events;
};

// A control with a place in its container: left and top in the container's unit, held
// as single-precision numbers. The widget stands at the nearest whole pixel.
class Placed : public Control {
public:
    Placed(QWidget& self, ScaleUnit containerUnit);

    ScaleUnit containerUnit() const { return containerUnit_; }

    float left() const { return left_; }
    float top() const { return top_; }
    float unitWidth() const;  // outer width, in the container's unit
    void setLeft(float left);
    void move(float left, float top);

    // Places the control from a rectangle in pixels of the container's drawing area.
    void setPixelGeometry(const QRect& rect);

protected:
    // Called right after a resize through setPixelGeometry. Qt sends resize events to
    // hidden widgets only when they are shown; controls that size inner parts to
    // themselves do it here so that it holds before the first show.
    virtual void resized() {}
    // Puts the control at `pixels` of its container; by default its widget moves there. A
    // control that keeps its widget still and draws itself at its place instead says so
    // here, and gives its own outer width in pixels.
    virtual void placeAt(QPoint pixels);
    virtual int pixelWidth() const;

private:
    void place();

    QWidget& self_;
    ScaleUnit containerUnit_;
    float left_ = 0;
    float top_ = 0;
};

}  // namespace platform
