#include "platform/Form.h"

#include "platform/MouseRelay.h"
#include "platform/TaskbarHint.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace platform {

namespace {

// One pass from the RGB32 image: opaque, except the key colour, which is left clear.
QImage withKeyTransparent(const QImage& drawn, QRgb key)
{
    const QImage image = drawn.format() == QImage::Format_RGB32 ? drawn : drawn.convertToFormat(QImage::Format_RGB32);
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = in[x] | 0xFF000000u;
            line[x] = pixel == opaqueKey ? 0 : pixel;
        }
    }
    return out;
}

}  // namespace

Form::Form(QSize clientSize, QColor backColor, QRgb keyColor)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
      backColor_(backColor),
      keyColor_(keyColor),
      image_(clientSize, QImage::Format_RGB32)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(clientSize);
    new MouseRelay(*this, events, ScaleUnit::Pixels, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
    image_.fill(backColor_);
}

void Form::clear()
{
    image_.fill(backColor_);
    refresh();
}

void Form::refresh()
{
    shown_ = QImage();
    update();
}

void Form::setPicture(const QImage& picture)
{
    image_.fill(backColor_);
    QPainter p(&image_);
    p.drawImage(0, 0, picture);
    p.end();
    refresh();
}

void Form::setVisible(bool visible)
{
    if (visible && !loaded_) {
        loaded_ = true;
        events.raise(Event::Load);
        winId();  // the native window, still unmapped
        skipTaskbar(*this);
    }
    QWidget::setVisible(visible);
}

void Form::paintEvent(QPaintEvent* event)
{
    if (shown_.isNull())
        shown_ = withKeyTransparent(image_, keyColor_);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(event->rect(), shown_, event->rect());
    if (!painted_) {
        painted_ = true;
        // Queued: it runs once this frame's children are painted and the frame is flushed.
        QMetaObject::invokeMethod(this, &Form::firstFrameShown, Qt::QueuedConnection);
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    events.raise(Event::Unload);
    event->accept();
    emit unloaded();
}

void endProgram()
{
    QCoreApplication::exit(0);
}

}  // namespace platform
