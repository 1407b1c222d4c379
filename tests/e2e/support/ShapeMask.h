#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A window's X shape (its bounding rectangles) as a mask, to hold against the outline the
// artwork gives (reference::outlineMask).
namespace e2e {

// The pixels the rectangles cover, as a mask of `size` (255 = covered); Format_Grayscale8.
QImage coverage(const QList<QRect>& rects, QSize size);
// The pixels the rectangles cover, counted once per rectangle (overlaps count twice).
int covered(const QList<QRect>& rects);
// The pixels kept in one mask and not in the other; every pixel when the sizes differ.
int differingMaskPixels(const QImage& a, const QImage& b);

}  // namespace e2e
