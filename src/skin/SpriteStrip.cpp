#include "skin/SpriteStrip.h"

#include <QPainter>
#include <QtMath>

namespace skin {

namespace {

// The target at the strip's scale (its device pixel ratio), what it held drawn over, so
// that faces keep every pixel of the strip's.
void takeScaleOf(QImage& target, const QImage& strip)
{
    const qreal scale = strip.devicePixelRatio();
    if (target.isNull() || target.devicePixelRatio() == scale)
        return;
    const QSizeF size = target.deviceIndependentSize();
    QImage scaled(qCeil(size.width() * scale - 1e-6), qCeil(size.height() * scale - 1e-6), target.format());
    scaled.setDevicePixelRatio(scale);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), target);
    painter.end();
    target = std::move(scaled);
}

}  // namespace

void copyFace(QImage& target, const QImage& strip, int dx, int sx)
{
    takeScaleOf(target, strip);
    const qreal scale = strip.devicePixelRatio();
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // The source rectangle is in the strip's own pixels, the place in logical ones.
    painter.drawImage(QPointF(dx, 0), strip, QRectF(sx * scale, 0, kFaceWidth * scale, kFaceHeight * scale));
}

void copyFaces(QImage& target, const QImage& strip, std::span<const FaceCopy> copies)
{
    for (const FaceCopy& c : copies)
        copyFace(target, strip, c.dx, c.sx);
}

}  // namespace skin
