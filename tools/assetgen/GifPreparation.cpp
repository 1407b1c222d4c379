/*
 * Merges a shape mask and a reduced-colour picture into one RGB32 image in which pure black stands
 * for transparency. Opaque pixels pass through opaqueColour, and the colours are counted as they
 * are written.
 */
#include "GifPreparation.h"

#include <QSet>

namespace {

constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr QRgb kTransparent = qRgb(0, 0, 0);

QRgb opaqueColour(QRgb c)
{
    // Alpha is set to 255 first because both constants carry it and the comparisons cover all 32
    // bits.
    c |= 0xff000000u;
    if (c == kKey)
        return qRgb(254, 0, 255);
    if (c == kTransparent)
        return qRgb(0, 0, 1);
    return c;
}

}  // namespace

QImage prepareForGif(const QImage& shapeIn, const QImage& coloursIn, QString* error)
{
    if (shapeIn.size() != coloursIn.size()) {
        *error = "the shape and the colours differ in size";
        return {};
    }
    const QImage shape = shapeIn.convertToFormat(QImage::Format_ARGB32);
    QImage out = coloursIn.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> used;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* alpha = reinterpret_cast<const QRgb*>(shape.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            line[x] = qAlpha(alpha[x]) >= 128 ? opaqueColour(line[x]) : kTransparent;
            used.insert(line[x]);
        }
    }
    // Black takes one entry when a pixel is transparent, so 255 colours plus black still fit.
    if (used.size() > 256) {
        *error = QString("%1 colours with the transparent one; a GIF holds 256").arg(used.size());
        return {};
    }
    return out;
}
