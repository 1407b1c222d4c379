#include "controls/Form.h"

#include "drawing/PaintLog.h"
#include "input/MouseRelay.h"
#include "windowing/WindowSystem.h"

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
    // On Wayland a window's mask is only its input region: what it shows is what its
    // buffer holds, so the cut-away parts must be transparent pixels of an ARGB surface.
    // Set before the native window is made, which takes its surface format from it.
    if (onWayland())
        setAttribute(Qt::WA_TranslucentBackground);
    new MouseRelay(*this, events, ScaleUnit::Pixels, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
    image_.fill(backColor_);
}

void Form::refresh()
{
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

bool Form::setTaskbarEntry(bool onTaskbar)
{
    return taskbar_.setTaskbarEntry(onTaskbar);
}

void Form::setVisible(bool visible)
{
    const bool first = visible && !loaded_;
    if (first) {
        loaded_ = true;
        events.raise(Event::Load);
    }
    if (visible && !isVisible()) {
        winId();  // the native window, still unmapped
        taskbar_.beforeMap();
    }
    QWidget::setVisible(visible);
    // Window managers give a new window off the taskbar no focus of their own accord
    // (openbox counts it out of its focus targets), and without one nothing does: the
    // window asks for it, once it is mapped.
    if (first)
        activateWindow();
}

void Form::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    // A translucent surface starts each frame transparent; what lies outside the outline
    // (the key colour's pixels) stays so.
    if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty())
        p.setClipRegion(mask());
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
