#pragma once

#include "controls/Control.h"

#include <QAbstractButton>
#include <QColor>

namespace platform {

// A command button in the graphical style: the face filled with the button's back colour,
// the caption in the system's button-text colour, a raised edge (a flat one-pixel frame
// with the flat look) that sinks while pressed. Click follows a left press and release
// over the button, or Space while the button has the focus; mouse events are in the
// container's unit.
class CommandButton : public QAbstractButton, public Placed {
public:
    struct Style {
        QColor faceColor;
        bool flat = false;
    };

    CommandButton(QWidget& container, ScaleUnit containerUnit, const Style& style);

    void prepareText() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintEdge(QPainter& p) const;

    Style style_;
};

}  // namespace platform
