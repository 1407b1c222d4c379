#include "controls/ScrollingCaption.h"

#include "controls/Announcements.h"
#include "drawing/ControlText.h"
#include "drawing/FocusFrame.h"
#include "input/MouseRelay.h"
#include "windowing/X11Connection.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <cmath>
#include <optional>
#include <utility>

namespace platform {
namespace {

// The one colour every pixel of `picture` has; none for a picture of more.
std::optional<QRgb> soleColour(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (row[x] != first)
                return std::nullopt;
    }
    return first;
}

// The device pixels a rectangle of logical pixels covers, its edges rounded to the nearest.
QRect devicePixels(const QTransform& device, const QRect& logical)
{
    const QRectF r = device.mapRect(QRectF(logical));
    return QRect(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                 QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1));
}

}  // namespace

ScrollingCaption::ScrollingCaption(QWidget& container, ScaleUnit containerUnit, const LabelStyle& style,
                                   const QImage& containerPicture)
    : QWidget(&container), Placed(*this, containerUnit), style_(style), containerPicture_(containerPicture)
{
    new MouseRelay(*this, events, containerUnit, MouseRelay::Mode::Consume, kLeftButton | kRightButton);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the container's picture covers every pixel
    setGeometry(container.rect());
    container.installEventFilter(this);  // to follow the container's size
}

ScrollingCaption::~ScrollingCaption() = default;

void ScrollingCaption::setCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    const QString before = std::exchange(caption_, caption);
    fitToCaption();
    update();
    announceTextChange(*this, before);
}

void ScrollingCaption::fitToCaption()
{
    if (style_.autoSize)
        inContainer_.setSize(textSize(font(), caption_));
}

bool ScrollingCaption::scrollByItself(ScrollRule rule, int periodMs)
{
    if (scroll_)
        return true;
    xcb_connection_t* x = x11::connection();
    if (!x || !ServerScroll::serves(x) || !style_.transparent || !soleColour(containerPicture_))
        return false;
    auto scroll = std::make_unique<ServerScroll>(rule, periodMs, left());
    if (!scroll->valid())
        return false;
    scroll_ = std::move(scroll);
    update();  // the next paint hands the server its strip
    return true;
}

float ScrollingCaption::currentLeft() const
{
    return scroll_ ? scroll_->left() : left();
}

bool ScrollingCaption::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // An exposed window shows what Qt last painted; the caption is painted where it
    // stands now before that goes to the screen.
    if (watched == watchedWindow_ && event->type() == QEvent::Expose)
        update();
    return QWidget::eventFilter(watched, event);
}

// Sized as a label is, the caption takes that size in its container, and the widget goes
// on covering the whole container.
void ScrollingCaption::resized()
{
    inContainer_.setSize(size());
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void ScrollingCaption::placeAt(QPoint pixels)
{
    if (scroll_) {
        inContainer_.moveTopLeft(pixels);
        scroll_->setLeft(left());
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

int ScrollingCaption::pixelWidth() const
{
    return inContainer_.width();
}

void ScrollingCaption::prepareText()
{
    picture_.prepare(look(), devicePixelRatioF());
}

// The place the server scrolled the caption to, in whole pixels as Placed puts it.
void ScrollingCaption::followScroll()
{
    const float pixels = toPixels(scroll_->left(), containerUnit());
    inContainer_.moveLeft(int(std::lround(pixels)));
}

void ScrollingCaption::paintEvent(QPaintEvent* event)
{
    if (scroll_)
        followScroll();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(event->rect(), containerPicture_, event->rect());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!style_.transparent)
        p.fillRect(inContainer_, style_.backColor);
    if (!caption_.isEmpty())
        picture_.draw(p, inContainer_.topLeft(), look());
    if (scroll_)
        handStrip(p.deviceTransform());
}

// What the server copies from: the container's colour over the box and a box's width on
// either side of the caption, the caption drawn once as the paint draws it, pixel for pixel.
// Once Qt's frame is on its way, the server copies the box as it stands now over it.
void ScrollingCaption::handStrip(const QTransform& device)
{
    watchExposure();
    const double ratio = devicePixelRatioF();
    ScrollStrip strip;
    strip.window = xcb_window_t(window()->winId());
    strip.box = devicePixels(device, rect());
    strip.copied = framed() ? devicePixels(device, rect().adjusted(1, 1, -1, -1)) : strip.box;
    strip.device = device;
    strip.captionTop = inContainer_.top();
    strip.unitsPerPixel = unitsPerPixel(containerUnit());
    strip.width = unitWidth();
    strip.boxWidth = fromPixels(float(width()), containerUnit());
    const QImage caption = caption_.isEmpty() ? QImage() : picture_.picture(look(), ratio);
    const int top = device.map(QPointF(0, inContainer_.top())).toPoint().y() - strip.box.y();
    strip.pixels = QImage(2 * strip.box.width() + caption.width(), strip.box.height(), QImage::Format_RGB32);
    strip.pixels.fill(containerPicture_.pixel(0, 0));
    if (!caption.isNull()) {
        QPainter p(&strip.pixels);
        p.drawImage(QPoint(strip.box.width(), top), caption);
    }
    scroll_->show(strip);
    QMetaObject::invokeMethod(
        this, [this] { scroll_->redraw(); }, Qt::QueuedConnection);
}

// Whether the container shows its focus frame, a pixel wide just inside it, over the caption.
bool ScrollingCaption::framed() const
{
    for (const QObject* child : parentWidget()->children())
        if (const auto* frame = dynamic_cast<const FocusFrame*>(child); frame && frame->isVisible())
            return true;
    return false;
}

void ScrollingCaption::watchExposure()
{
    QWindow* native = window()->windowHandle();
    if (!native || native == watchedWindow_)
        return;
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    watchedWindow_ = native;
    native->installEventFilter(this);
}

void ScrollingCaption::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToCaption();
    QWidget::changeEvent(event);
}

}  // namespace platform
