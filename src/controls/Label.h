#pragma once

#include "controls/Control.h"
#include "drawing/TextPicture.h"

#include <QColor>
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
//
// A label that moves often (a scrolling caption) may instead scroll inside its container:
// its widget then covers the whole container and stays there, drawing the container's
// picture and, over it, the caption at the label's place. A move then repaints that one
// widget at once, with nothing else of the window: Qt moves no child, works out no
// uncovered area of the container and sends no update request round the event loop.
// Its mouse events then come from the whole container, from the container's top-left
// corner, and a screen reader finds it there.
class Label : public QWidget, public Placed {
public:
    struct Style {
        QColor foreColor;
        QColor backColor;
        bool transparent = true;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool autoSize = false;
        bool wordWrap = false;
    };

    Label(QWidget& container, ScaleUnit containerUnit, const Style& style);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    const Style& style() const { return style_; }

    void prepareText() override;

    // From now on the label scrolls inside its container, over `containerPicture`: the
    // picture the container shows, in its logical pixels (it must outlive the label).
    void scrollInside(const QImage& containerPicture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeAt(QPoint pixels) override;
    int pixelWidth() const override;

private:
    int textFlags() const;
    TextLook look() const;
    void fitToCaption();
    QRect captionRect() const;  // where the caption stands, in the widget's pixels

    Style style_;
    QString caption_;
    TextPicture picture_;
    // While scrolling inside the container: the container's picture, and the label's
    // place and size there (the widget's own geometry is the container's).
    const QImage* containerPicture_ = nullptr;
    QRect inContainer_;
};

}  // namespace platform
