#pragma once

#include "skin/SpriteStrip.h"

#include <QImage>
#include <QList>

// A strip in which every pixel has a colour of its own: red and green from x, blue from y.
// No pixel has blue below 100, so none equals a box's background in these tests.
inline QImage syntheticStrip()
{
    QImage strip(skin::kStripWidth, skin::kFaceHeight, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            strip.setPixel(x, y, qRgb(x & 0xFF, x >> 8, 100 + y));
    return strip;
}

// Where a face of a layout sits in the box, and where it comes from in the strip.
struct Placement {
    int dx;
    int sx;
};
using Layout = QList<Placement>;

// The box as a layout must show it: each column from its face, clipped to the box's
// drawing area, the background colour where no face lies.
inline QImage expectedBox(const Layout& layout, QSize area, QRgb back, const QImage& strip)
{
    QImage image(area, QImage::Format_RGB32);
    image.fill(back);
    for (const Placement& p : layout)
        for (int y = 0; y < skin::kFaceHeight && y < area.height(); ++y)
            for (int c = 0; c < skin::kFaceWidth && p.dx + c < area.width(); ++c)
                image.setPixel(p.dx + c, y, strip.pixel(p.sx + c, y));
    return image;
}
