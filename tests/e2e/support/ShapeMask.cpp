/*
 * Paints rectangle lists into 0/255 grey masks and counts the pixels on which two masks disagree.
 */
#include "ShapeMask.h"

#include <algorithm>

namespace e2e {

QImage coverage(const QList<QRect>& rects, QSize size)
{
    QImage mask(size, QImage::Format_Grayscale8);
    mask.fill(0);
    for (const QRect& r : rects) {
        // The corners are inclusive and clipped to the mask: a rectangle with top -2 and height 5
        // ends at row 2 and fills rows 0 to 2.
        for (int y = std::max(0, r.top()); y <= std::min(size.height() - 1, r.bottom()); ++y) {
            for (int x = std::max(0, r.left()); x <= std::min(size.width() - 1, r.right()); ++x)
                mask.scanLine(y)[x] = 255;
        }
    }
    return mask;
}

int covered(const QList<QRect>& rects)
{
    int n = 0;
    for (const QRect& r : rects)
        n += r.width() * r.height();
    return n;
}

int differingMaskPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Any grey other than 0 counts as covered, so 1 and 255 agree.
        for (int x = 0; x < a.width(); ++x)
            n += (a.constScanLine(y)[x] != 0) != (b.constScanLine(y)[x] != 0);
    }
    return n;
}

}  // namespace e2e
