#include "platform/Label.h"

#include "platform/MouseRelay.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace platform {

Label::Label(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container), Placed(*this, containerUnit), style_(style)
{
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
}

void Label::setCaption(const QString& caption)
{
    caption_ = caption;
    fitToCaption();
    update();
}

void Label::fitToCaption()
{
    if (!style_.autoSize)
        return;
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(caption_), metrics.height());
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!style_.transparent)
        p.fillRect(rect(), style_.backColor);
    if (caption_.isEmpty())
        return;
    p.setPen(style_.foreColor);
    const int flags = int(style_.alignment | Qt::AlignTop) | (style_.wordWrap ? Qt::TextWordWrap : 0);
    p.drawText(rect(), flags, caption_);
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QWidget::changeEvent(event);
}

}  // namespace platform
