#include "platform/Label.h"

#include "platform/ControlText.h"
#include "platform/MouseRelay.h"
#include "platform/ScreenReaders.h"

#include <QEvent>
#include <QPainter>

#include <utility>

namespace platform {

Label::Label(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container), Placed(*this, containerUnit), style_(style)
{
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
}

void Label::setCaption(const QString& caption)
{
    const QString before = std::exchange(caption_, caption);
    fitToCaption();
    update();
    if (caption_ != before)
        announceTextChange(*this, before);
}

void Label::fitToCaption()
{
    if (!style_.autoSize)
        return;
    resize(textSize(font(), caption_));
}

int Label::textFlags() const
{
    return int(style_.alignment | Qt::AlignTop) | (style_.wordWrap ? Qt::TextWordWrap : 0);
}

void Label::prepareText()
{
    platform::prepareText(rect(), textFlags(), caption_, font());
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!style_.transparent)
        p.fillRect(rect(), style_.backColor);
    if (caption_.isEmpty())
        return;
    drawText(p, rect(), textFlags(), caption_, font(), style_.foreColor, narrowing());
}

// A one-line caption wider than a label of fixed size is drawn narrower, just enough to
// stand whole inside it with a pixel to spare at each side, rather than cut at its edges.
double Label::narrowing() const
{
    if (style_.autoSize || style_.wordWrap)
        return 1;
    return narrowingToFit(font(), caption_, width() - 2);
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QWidget::changeEvent(event);
}

}  // namespace platform
