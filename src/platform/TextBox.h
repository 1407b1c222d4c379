#pragma once

#include "platform/Control.h"

#include <QColor>
#include <QWidget>

class QLineEdit;

namespace platform {

// A single-line text box with a flat one-pixel border: the user may click into it and
// type. Mouse events are in the container's unit, from the inside of the border.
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
    QLineEdit& field() { return *field_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void resized() override;

private:
    QLineEdit* field_;
};

}  // namespace platform
