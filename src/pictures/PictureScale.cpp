/*
 * Chooses among the fixed picture scales and derives the resource name and pixel size that belong
 * to one.
 */
#include "pictures/PictureScale.h"

#include <cmath>

namespace platform {

namespace {

// A ratio a rounding step above a scale takes that scale.
constexpr double kSlack = 1e-6;

}  // namespace

double pictureScaleFor(double ratio)
{
    for (const double scale : kPictureScales) {
        // The scales ascend, so the first match is the smallest: 1.25 gives 1.5.
        if (ratio <= scale + kSlack)
            return scale;
    }
    return kPictureScales[std::size(kPictureScales) - 1];
}

QString resourceAtScale(const QString& resource, double scale)
{
    const qsizetype dot = resource.lastIndexOf('.');
    if (scale == 1 || dot < 0)
        return resource;
    return resource.left(dot) + '@' + QString::number(scale) + 'x' + resource.mid(dot);
}

QSize sizeAtScale(QSize size, double scale)
{
    // Without the slack, a product a hair above a whole number would gain a pixel; 5 at 1.5 is 7.5
    // and gives 8.
    return {int(std::ceil(size.width() * scale - kSlack)), int(std::ceil(size.height() * scale - kSlack))};
}

}  // namespace platform
