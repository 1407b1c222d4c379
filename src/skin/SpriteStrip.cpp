/*
 * Paints button faces by copying cells of the strip into a box's image, with one painter per copy.
 */
#include "skin/SpriteStrip.h"

#include <QPainter>

namespace skin {

void copyFace(QImage& target, const QImage& strip, int dx, int sx)
{
    QPainter painter(&target);
    // Replaces alpha too, so no earlier face shows through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(dx, 0), strip, QRect(sx, 0, kFaceWidth, kFaceHeight));
}

void copyFaces(QImage& target, const QImage& strip, std::span<const FaceCopy> copies)
{
    for (const FaceCopy& c : copies)
        copyFace(target, strip, c.dx, c.sx);
}

}  // namespace skin
