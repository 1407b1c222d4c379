/*
 * Builds the expected pictures by loading image files from the source tree's assets folder and
 * painting or converting them with Qt. Where pixels are to be left out of a comparison, the result
 * is ARGB32 with alpha 0 there. The outline takes its own path: artwork is painted over the key
 * colour, then turned into a mask whose kept pixels can be counted.
 */
#include "Reference.h"

#include "Geometry.h"

#include <QPainter>
#include <QRect>

#include <cmath>

namespace e2e::reference {

namespace {

// An unreadable file gives a null image here, with no error raised.
QImage asset(const QString& name)
{
    QImage image(QStringLiteral(CORVANTA_SOURCE_DIR "/assets/") + name);
    image.setDevicePixelRatio(1);  // the reader gives "@2x" names a ratio of 2: here pixels count
    return image;
}

}  // namespace

QString atScale(const QString& name, double scale)
{
    // The name needs a dot. QString::number drops trailing zeros, so 2.0 gives "@2x" and 1.25
    // gives "@1.25x".
    const qsizetype dot = name.lastIndexOf('.');
    return scale == 1 ? name : name.left(dot) + '@' + QString::number(scale) + 'x' + name.mid(dot);
}

QImage artwork(double scale)
{
    return asset(atScale("artwork.gif", scale));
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
    // ARGB32 because writing 0 must clear the alpha, which RGB32 does not keep.
    QImage image = volume(n).convertToFormat(QImage::Format_ARGB32);
    constexpr QRect kCovered[] = {{0, 0, 1, 25}, {0, 7, 53, 2}, {39, 55, 14, 16}};
    for (const QRect& r : kCovered)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, 0);
    return image;
}

QImage windowImage(QSize size, double scale)
{
    // Rounding up keeps a partly covered last pixel: 386x331 at 1.25 is 482.5x413.75, so 483x414.
    QImage image(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)), QImage::Format_RGB32);
    image.fill(kKey);
    QPainter p(&image);
    p.drawImage(0, 0, artwork(scale).convertToFormat(QImage::Format_ARGB32));
    return image;
}

QImage outlineMask(QSize logical, double scale)
{
    const QImage image = windowImage(logical, scale);
    const QSize size = image.size();
    QImage mask(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y) {
        // RGB32 pixels read back with alpha 0xFF, so they can equal kKey exactly; artwork painted
        // in that very colour is cut out too.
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

QImage faces(QSize boxSize, std::initializer_list<QPoint> copies, int scale)
{
    const QImage cells = asset(atScale("strip.bmp", scale)).convertToFormat(QImage::Format_RGB32);
    QImage image(boxSize * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Here c.y() is a column of the strip, not a row. With {31, 90}, strip columns 90 to 119 land
    // on box columns 31 to 60.
    for (QPoint c : copies)
        p.drawImage(QPoint(c.x() * scale, 0), cells, QRect(c.y() * scale, 0, 30 * scale, 40 * scale));
    return image;
}

QImage transportFaces(const QString& layout, int scale)
{
    const QSize box = geometry::kTransportBox.size();
    if (layout == "Open")
        return faces(box, {{0, 30}, {30, 61}, {60, 120}}, scale);
    if (layout == "Play")
        return faces(box, {{31, 90}, {0, 0}, {61, 121}}, scale);
    if (layout == "Stop")
        return faces(box, {{61, 150}, {0, 0}, {31, 61}}, scale);
    return faces(box, {{0, 0}, {31, 61}, {61, 121}}, scale);  // released
}

}  // namespace e2e::reference
