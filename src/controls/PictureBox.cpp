#include "controls/PictureBox.h"

#include "controls/PersistentImage.h"
#include "drawing/FocusFrame.h"
#include "drawing/SystemColors.h"
#include "input/MouseRelay.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

// The drawing area of a box: shows the box's persistent image and parents its children.
class DrawingArea : public QWidget {
public:
    DrawingArea(QWidget& box, const QImage& image) : QWidget(&box), image_(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // At the image's own scale, drawn down smoothly where the screen's ratio is
        // lower; the paint's clip keeps it to the part to repaint.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QPointF(0, 0), image_);
    }

private:
    const QImage& image_;
};

constexpr int kClickButtons = kLeftButton | kRightButton;

}  // namespace

PictureBox::PictureBox(QWidget& container, ScaleUnit containerUnit, const Style& style)
    : QWidget(&container),
      Placed(*this, containerUnit),
      border_(style.border),
      backColor_(style.backColor),
      area_(new DrawingArea(*this, image_)),
      relay_(new MouseRelay(*area_, events, style.unit, MouseRelay::Mode::Consume, kClickButtons))
{
    setFocusPolicy(Qt::StrongFocus);
    new FocusFrame(*this, *area_);
}

ScaleUnit PictureBox::scaleUnit() const
{
    return relay_->unit();
}

void PictureBox::clear()
{
    image_.fill(backColor_);
    refresh();
}

void PictureBox::refresh()
{
    area_->update();
}

void PictureBox::setPicture(const QImage& picture, bool autoSize)
{
    if (!picture.isNull() && picture.devicePixelRatio() != image_.devicePixelRatio())
        image_ = persistentImage(area_->size().expandedTo({1, 1}), picture.devicePixelRatio());
    if (autoSize && !picture.isNull()) {
        const int frame = border_ ? 2 : 0;
        const QSize size = picture.deviceIndependentSize().toSize();
        resize(size.width() + frame, size.height() + frame);
        resized();
    }
    image_.fill(backColor_);
    QPainter p(&image_);
    p.drawImage(0, 0, picture);
    p.end();
    refresh();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (!border_)
        return;
    QPainter p(this);
    p.setPen(systemColor(SystemColor::WindowFrame));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    resized();
}

// The drawing area and its image follow the outer size; what the image held stays at
// its place.
void PictureBox::resized()
{
    const int inset = border_ ? 1 : 0;
    const QRect areaRect = rect().adjusted(inset, inset, -inset, -inset);
    area_->setGeometry(areaRect);
    if (!image_.isNull() && image_.deviceIndependentSize().toSize() == areaRect.size())
        return;
    QImage image = persistentImage(areaRect.size().expandedTo({1, 1}), image_.isNull() ? 1 : image_.devicePixelRatio());
    image.fill(backColor_);
    if (!image_.isNull()) {
        QPainter p(&image);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(image);
}

bool PictureBox::event(QEvent* event)
{
    if (isMouseEvent(event)) {
        event->accept();  // on the border: the box's, and it does nothing
        return true;
    }
    return QWidget::event(event);
}

}  // namespace platform
