#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QSizeF>

class QWidget;

namespace skin {

// The key colour, RGB(255,0,255): where the window's persistent image holds it, the window
// is cut away.
inline constexpr QRgb kKeyColor = 0xFFFF00FF;

// A size in twips as whole pixels at 15 twips to the pixel, halves to the even number
// (5790 x 4965 twips -> 386 x 331; 386.5 px -> 386, 387.5 px -> 388).
QSize pixelSize(QSizeF twips);

// The rectangle (0, 0)-size less every pixel of `image` whose colour is exactly `key`
// (red, green and blue; the image is read as RGB32). Pixels of the rectangle that lie
// beyond the image stay; image pixels beyond the rectangle never widen it. Built in one
// pass, one rectangle per run of kept pixels, rows with equal runs merged into one band.
QRegion outlineRegion(const QImage& image, QSize size, QRgb key);

// `image` (at its scale, its device pixel ratio, over logical `size`) at the pixels of
// `ratio`: each pixel the colour of the image's pixel under its centre (the last one past
// the image's end). The image itself where its scale is the ratio.
QImage sampledAt(const QImage& image, QSize size, qreal ratio);

// The outline at device pixels: the rectangle of logical `size` at `ratio` less every
// device pixel whose sampledAt colour is `key`.
QRegion deviceOutline(const QImage& image, QSize size, qreal ratio, QRgb key);

// Gives `window` the outline of its persistent image `image`: the window's rectangle of
// `sizeTwips` (converted as pixelSize does) less every pixel of the key colour, in logical
// pixels (of an image at a larger scale, the pixel under each logical pixel's centre). (An
// image wholly of the key colour leaves an empty region, which Qt takes as no mask at all.)
void shapeWindow(QWidget& window, const QImage& image, QSizeF sizeTwips, QRgb key);

}  // namespace skin
