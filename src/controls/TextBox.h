#pragma once

#include "controls/Control.h"

#include <QColor>
#include <QWidget>

#include <functional>

class QLineEdit;

namespace platform {

// A single-line text box with a flat one-pixel border: the user may click into it and
// type. Mouse events are in the container's unit, from the inside of the border.
//
// The editable field inside is made by makeEditor(), which the window calls right after
// its first frame: a Qt text field needs Qt's font database, which takes longer to set up
// than the rest of the window. Until then the box draws its text itself where the field
// will show it. Taking the focus also makes the field. A text too wide for the box is
// drawn narrower, in its own height, so that it stands whole. Setting the text it shows
// again repaints nothing.
class TextBox : public QWidget, public Placed {
public:
    struct Style {
        QColor foreColor;
        QColor backColor;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    TextBox(QWidget& container, ScaleUnit containerUnit, const Style& style);

    QString text() const;
    void setText(const QString& text);

    // Called when the user changes the text in the field (not when setText() does).
    std::function<void()> edited;

    void makeEditor();
    QLineEdit* editor() const { return field_; }  // nullptr until made
    void prepareText() override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void resized() override;

private:
    QRect fieldRect() const;
    QRect textLine() const;
    double narrowing() const;
    void fitFieldText();

    Style style_;
    QString text_;  // the text while there is no field
    QLineEdit* field_ = nullptr;
};

}  // namespace platform
