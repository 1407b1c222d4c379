#include "controls/Label.h"

#include "controls/Announcements.h"
#include "drawing/ControlText.h"
#include "input/MouseRelay.h"

#include <QEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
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
    if (!style_.autoSize)
        return;
    if (containerPicture_)
        inContainer_.setSize(textSize(font(), caption_));
    else
        resize(textSize(font(), caption_));
}

void Label::scrollInside(const QImage& containerPicture)
{
    if (containerPicture_ || !parentWidget())
        return;
    inContainer_ = geometry();
    containerPicture_ = &containerPicture;
    setAttribute(Qt::WA_OpaquePaintEvent);  // the container's picture covers every pixel
    setGeometry(parentWidget()->rect());
    parentWidget()->installEventFilter(this);  // to follow the container's size
}

bool Label::eventFilter(QObject* watched, QEvent* event)
{
    if (containerPicture_ && watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void Label::placeAt(QPoint pixels)
{
    if (!containerPicture_) {
        Placed::placeAt(pixels);
        return;
    }
    if (pixels == inContainer_.topLeft())
        return;
    const QRect before = std::exchange(inContainer_, inContainer_.translated(pixels - inContainer_.topLeft()));
    // At once: the caller's tick is the moment the caption moves, so the frame goes out
    // now rather than on an update request posted to the event loop. Only where the
    // caption was and is changes; at a fractional device pixel ratio a logical pixel more
    // on every side covers every device pixel its glyphs touched.
    const double ratio = devicePixelRatioF();
    const int margin = ratio == std::floor(ratio) ? 0 : 1;
    const auto widened = [margin](const QRect& r) { return r.adjusted(-margin, -margin, margin, margin); };
    repaint(QRegion(widened(before)) + widened(inContainer_));
}

int Label::pixelWidth() const
{
    return containerPicture_ ? inContainer_.width() : width();
}

QRect Label::captionRect() const
{
    return containerPicture_ ? inContainer_ : rect();
}

int Label::textFlags() const
{
    return int(style_.alignment | Qt::AlignTop) | (style_.wordWrap ? Qt::TextWordWrap : 0);
}

void Label::prepareText()
{
    picture_.prepare(look(), devicePixelRatioF());
}

void Label::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    if (containerPicture_) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(event->rect(), *containerPicture_, event->rect());
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const QRect caption = captionRect();
    if (!style_.transparent)
        p.fillRect(caption, style_.backColor);
    if (caption_.isEmpty())
        return;
    picture_.draw(p, caption.topLeft(), look());
}

// A one-line caption wider than a label of fixed size is drawn narrower, just enough to
// stand whole inside it with a pixel to spare at each side, rather than cut at its edges.
TextLook Label::look() const
{
    const bool narrows = !style_.autoSize && !style_.wordWrap;
    const QSize size = captionRect().size();
    return {caption_, font(), size, textFlags(), style_.foreColor, narrows ? std::max(size.width() - 2, 1) : 0};
}

// Qt repaints where a moved label was and is in whole logical pixels, and hands that to the
// screen in device pixels rounded by their corner and size apart; at a ratio such as 1.25
// that may leave out the last device row or column a glyph touched, which then stays on
// the screen. A logical pixel more on every side covers every device pixel touched.
void Label::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    const double ratio = devicePixelRatioF();
    if (containerPicture_ || !parentWidget() || !isVisible() || ratio == std::floor(ratio))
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
