#include "controls/Form.h"

#include "controls/PersistentImage.h"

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
    if (!picture.isNull() && picture.devicePixelRatio() != image_.devicePixelRatio())
        image_ = persistentImage(size(), picture.devicePixelRatio());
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
        ratio_ = devicePixelRatioF();
        taskbar_.beforeMap();
    }
    QWidget::setVisible(visible);
    // Window managers give a new window off the taskbar no focus of their own accord
    // (openbox counts it out of its focus targets), and without one nothing does: the
    // window asks for it, once it is mapped.
    if (first) {
        activateWindow();
        emit mapRequested();
    }
}

bool Form::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    const bool ratioMayChange =
        event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::DevicePixelRatioChange;
#else
    const bool ratioMayChange = event->type() == QEvent::ScreenChangeInternal;
#endif
    if (ratioMayChange && ratio_ != 0 && devicePixelRatioF() != ratio_) {
        ratio_ = devicePixelRatioF();
        emit ratioChanged(ratio_);
        // On X11 the native window keeps its size in device pixels when it reaches a screen
        // of another ratio, and Qt gives it the logical size that spans there, once this
        // event is done: then the window takes its own size again, at the new screen's pixels.
        QMetaObject::invokeMethod(
            this, [this] { resize(minimumSize()); }, Qt::QueuedConnection);
    }
    return handled;
}

// The image with its back-colour pixels transparent, remade when the image changed; and
// the mask grown by a pixel each way, remade when the mask changed.
const QImage& Form::cutOut()
{
    if (cutOutKey_ != image_.cacheKey() || cutOut_.isNull()) {
        cutOut_ = image_.convertToFormat(QImage::Format_ARGB32);
        const QRgb back = backColor_.rgb() & 0xFFFFFFu;
        for (int y = 0; y < cutOut_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cutOut_.scanLine(y));
            for (int x = 0; x < cutOut_.width(); ++x) {
                if ((line[x] & 0xFFFFFFu) == back)
                    line[x] = 0;
            }
        }
        cutOutKey_ = image_.cacheKey();
    }
    return cutOut_;
}

const QRegion& Form::grownMask()
{
    const QRegion outline = mask();
    if (outline != maskGrownFrom_) {
        maskGrownFrom_ = outline;
        grownMask_ = outline;
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            grownMask_ |= outline.translated(step);
    }
    return grownMask_;
}

void Form::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The image at its own scale; drawn down smoothly where the screen's ratio is lower.
    // The paint's clip keeps it to the part to repaint.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (testAttribute(Qt::WA_TranslucentBackground) && !mask().isEmpty()) {
        // A translucent surface starts each frame transparent; what lies outside the
        // outline stays so. The mask is in logical pixels, so along its edge the image's
        // own pixels decide: those of the back colour (the key colour's) stay transparent,
        // and the outline follows the screen's pixels.
        p.setClipRegion(grownMask());
        p.drawImage(QPointF(0, 0), cutOut());
    } else {
        p.drawImage(QPointF(0, 0), image_);
    }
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
