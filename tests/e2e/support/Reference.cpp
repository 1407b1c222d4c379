/*
 * Builds the expected pictures from the skin's files, loading the asset from disk again on each
 * call. Two conventions mark pixels out: alpha 0 in shownVolume() and faces() means not compared,
 * while the key colour in windowImage() means cut away, which outlineMask() turns into black.
 */
#include "Reference.h"

#include <QPainter>
#include <QRect>

namespace e2e::reference {

namespace {

QImage asset(const QString& name)
{
    QImage image(QStringLiteral(CORVANTA_SOURCE_DIR "/assets/") + name);
    return image;
}

}  // namespace

QImage artwork()
{
    return asset("artwork.gif");
}
QImage strip()
{
    return asset("strip.bmp").convertToFormat(QImage::Format_RGB32);
}
QImage knob()
{
    return asset("knob.gif").convertToFormat(QImage::Format_RGB32);
}
QImage volume(int n)
{
    return asset(QStringLiteral("volume%1.bmp").arg(n)).convertToFormat(QImage::Format_RGB32);
}

QImage shownVolume(int n)
{
    // RGB32 has no usable alpha, so without this conversion the covered parts could not be made
    // transparent.
    QImage image = volume(n).convertToFormat(QImage::Format_ARGB32);
    constexpr QRect kCovered[] = {{0, 0, 1, 25}, {0, 7, 53, 2}, {39, 55, 14, 16}};
    for (const QRect& r : kCovered)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, 0);
    return image;
}

QImage windowImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    p.drawImage(0, 0, artwork().convertToFormat(QImage::Format_ARGB32));
    return image;
}

QImage outlineMask(QSize size)
{
    const QImage image = windowImage(size);
    QImage mask(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        // A pixel read from an RGB32 image has alpha 0xFF, as kKey has, so the whole values can be
        // compared.
        for (int x = 0; x < size.width(); ++x)
            mask.setPixel(x, y, image.pixel(x, y) == kKey ? 0 : 0xFFFFFFFF);
    }
    return mask;
}

int keptPixels(const QImage& mask)
{
    int kept = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x)
            kept += line[x] != 0;
    }
    return kept;
}

QImage faces(QSize boxSize, std::initializer_list<QPoint> copies)
{
    const QImage cells = strip();
    QImage image(boxSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Each pair is not a point: x is the column in the box and y the source column in the strip.
    // {30, 60} puts strip columns 60 to 89 at box column 30, and a later copy replaces an earlier
    // one where they overlap.
    for (QPoint c : copies)
        p.drawImage(QPoint(c.x(), 0), cells, QRect(c.y(), 0, 30, 40));
    return image;
}

}  // namespace e2e::reference
