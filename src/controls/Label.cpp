#include "controls/Label.h"

#include "controls/Announcements.h"
#include "drawing/ControlText.h"
#include "input/MouseRelay.h"

#include <QEvent>
#include <QMoveEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace platform {

Label::Label(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container), Placed(*this, containerUnit), style_(style)
{
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    const QString before = std::exchange(caption_, caption);
    fitToCaption();
    update();
    announceTextChange(*this, before);
}

void Label::fitToCaption()
{
    if (style_.autoSize)
        resize(textSize(font(), caption_));
}

void Label::prepareText()
{
    picture_.prepare(look(), devicePixelRatioF());
}

void Label::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!style_.transparent)
        p.fillRect(rect(), style_.backColor);
    if (caption_.isEmpty())
        return;
    picture_.draw(p, QPoint(), look());
}

// Qt repaints where a moved label was and is in whole logical pixels, and hands that to the
// screen in device pixels rounded by their corner and size apart; at a ratio such as 1.25
// that may leave out the last device row or column a glyph touched, which then stays on
// the screen. A logical pixel more on every side covers every device pixel touched.
void Label::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const double ratio = devicePixelRatioF();
    if (!parentWidget() || !isVisible() || ratio == std::floor(ratio))
        return;
    const QRect before(event->oldPos(), size());
    parentWidget()->update((before | geometry()).adjusted(-1, -1, 1, 1));
}

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QWidget::changeEvent(event);
}

}  // namespace platform
