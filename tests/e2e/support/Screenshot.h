#pragma once

#include <QImage>
#include <QRect>

// What the X server shows, as `import` (ImageMagick) captures it from the root window:
// composed from every window, shapes included. Format_RGB32.
namespace e2e {

QImage screenshot();
QImage screenshot(const QRect& rootArea);

// Pixels of `shot` (from `at` on) that differ from `expected`; a pixel of `shot` outside
// its bounds counts as differing; fully transparent pixels of `expected` are skipped.
int differingPixels(const QImage& shot, QPoint at, const QImage& expected);

// Saves an image beside the test's output (the working folder) for a look after a failure.
void keep(const QImage& image, const QString& name);

}  // namespace e2e
