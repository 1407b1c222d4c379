/*
 * A frameless window of fixed size that paints itself from an off-screen image. setPicture redraws
 * that image and schedules a repaint, and paintEvent copies the exposed part to the screen. Load
 * is raised before the first showing, Unload on each close event.
 */
#include "platform/Form.h"

#include "platform/MouseRelay.h"
#include "platform/PaintLog.h"
#include "platform/TaskbarHint.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>

namespace platform {

Form::Form(QSize clientSize, QColor backColor)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Window),
      backColor_(backColor),
      image_(clientSize, QImage::Format_RGB32)
{
    logPaintsWhereAsked();
    setFixedSize(clientSize);
    new MouseRelay(*this, events, ScaleUnit::Pixels, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
    image_.fill(backColor_);
}

void Form::refresh()
{
    update();
}

void Form::setPicture(const QImage& picture)
{
    // Clears the old picture, which would otherwise show around a smaller or through a transparent
    // new one.
    image_.fill(backColor_);
    QPainter p(&image_);
    p.drawImage(0, 0, picture);
    p.end();
    refresh();
}

void Form::setVisible(bool visible)
{
    if (visible && !loaded_) {
        // Set before the event, so that a Load handler which shows the form does not raise Load
        // again.
        loaded_ = true;
        events.raise(Event::Load);
        winId();  // the native window, still unmapped
        // Must come before the window is mapped, as window managers read the initial state then.
        skipTaskbar(*this);
    }
    QWidget::setVisible(visible);
}

void Form::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.drawImage(event->rect(), image_, event->rect());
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
