#pragma once

#include "controls/Control.h"
#include "controls/LabelStyle.h"
#include "drawing/TextPicture.h"

#include <QString>
#include <QWidget>

namespace platform {

// A label: a windowless control that draws its caption on its container's surface. It
// has no surface of its own, so its mouse events are in the container's unit, from the
// label's top-left corner. A transparent label draws only its text; an opaque one first
// fills its rectangle with its back colour. A self-sizing label takes the size of its
// caption whenever the caption or the font changes, keeping its left and top; a label of
// fixed size draws a one-line caption too wide for it narrower, in its own height. The
// caption is rendered once per change of caption, font, size or device pixel ratio; a
// repaint or a move draws that rendering. Setting the caption it has repaints nothing.
class Label : public QWidget, public Placed {
public:
    using Style = LabelStyle;

    Label(QWidget& container, ScaleUnit containerUnit, const Style& style);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

    void prepareText() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    TextLook look() const { return captionLook(style_, caption_, font(), size()); }
    void fitToCaption();

    Style style_;
    QString caption_;
    TextPicture picture_;
};

}  // namespace platform
