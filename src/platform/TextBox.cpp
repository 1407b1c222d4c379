/*
 * Wraps a frameless line edit in a widget that paints the border itself. Text and colours live in
 * the inner field, which also takes the focus, while the outer widget keeps the field one pixel
 * inside its edges and stops mouse events there from reaching the container.
 */
#include "platform/TextBox.h"

#include "platform/MouseRelay.h"
#include "platform/SystemColors.h"

#include <QLineEdit>
#include <QEvent>
#include <QPainter>

namespace platform {

TextBox::TextBox(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container), Placed(*this, containerUnit), field_(new QLineEdit(this))
{
    field_->setFrame(false);
    field_->setAlignment(style.alignment);
    QPalette palette = field_->palette();
    palette.setColor(QPalette::Base, style.backColor);
    palette.setColor(QPalette::Text, style.foreColor);
    field_->setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(field_);
    new MouseRelay(*field_, events, containerUnit, MouseRelay::Mode::Pass, kLeftButton | kRightButton);
}

QString TextBox::text() const
{
    return field_->text();
}

void TextBox::setText(const QString& text)
{
    field_->setText(text);
}

bool TextBox::event(QEvent* event)
{
    if (isMouseEvent(event)) {
        event->accept();  // on the border, or left unhandled by the field
        return true;
    }
    return QWidget::event(event);
}

void TextBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(systemColor(SystemColor::WindowFrame));
    // A one-pixel pen draws a rectangle's right and bottom lines at x + width and y + height, so
    // without the -1 they would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TextBox::resizeEvent(QResizeEvent*)
{
    resized();
}

void TextBox::resized()
{
    field_->setGeometry(rect().adjusted(1, 1, -1, -1));
}

}  // namespace platform
