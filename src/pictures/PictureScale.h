#pragma once

#include <QSize>
#include <QString>

namespace platform {

// The scales the window's pictures are drawn at: a picture of scale s has s times the
// pixels of the plain one each way (rounded up), "artwork@2x.gif" beside "artwork.gif".
inline constexpr double kPictureScales[] = {1, 1.5, 2, 3};

// The pictures for a device pixel ratio: the smallest scale at or above it (drawn down
// where the ratio lies between two), the largest for a ratio above them all.
double pictureScaleFor(double ratio);

// The resource of `resource` at `scale`: ":/artwork.gif" at 2 is ":/artwork@2x.gif", at 1
// itself.
QString resourceAtScale(const QString& resource, double scale);

// The pixels of a picture of logical `size` at `scale`.
QSize sizeAtScale(QSize size, double scale);

}  // namespace platform
