#pragma once

#include <QImage>
#include <QSize>

// The skin's files from the source tree, and what the window should show from them,
// worked out here independently of the player's code.
namespace e2e::reference {

inline constexpr QRgb kKey = 0xFFFF00FF;  // RGB(255,0,255)

// The name of a picture at `scale`: "artwork.gif" at 2 is "artwork@2x.gif", at 1 itself.
QString atScale(const QString& name, double scale);

QImage artwork(double scale = 1);  // assets/artwork.gif, or the one of that scale
QImage strip();                    // assets/strip.bmp, 420x40
QImage knob();                     // assets/knob.gif, 19x10
QImage volume(int n);              // assets/volume<n>.bmp, 53x71
// Volume picture n as the window shows it: the parts controls above it cover ("+" its
// first column down to row 24, the volume frame's top line rows 7 and 8, the mute button
// its bottom right corner) are left transparent, out of the comparison.
QImage shownVolume(int n);

// The window's persistent image as the outline sees it: the artwork drawn unscaled at
// (0,0) over the key colour, cropped to the window's size.
// At a scale above 1, the artwork of that scale over `size` times the scale (rounded up)
// device pixels.
QImage windowImage(QSize size, double scale = 1);
// Whether window pixel (x, y) stays in the outline (not exactly the key colour); at a scale
// above 1, each device pixel of the window at that scale.
QImage outlineMask(QSize size, double scale = 1);  // white = kept; Format_Grayscale8
int keptPixels(const QImage& mask);

// A face layout of a box: `copies` (dx, sx) of 30x40 cells from the strip into an image
// of `boxSize`, clipped; pixels no copy covers are left transparent (not compared).
// At a whole `scale` above 1, the same from the strip of that scale, at its pixels.
QImage faces(QSize boxSize, std::initializer_list<QPoint> copies, int scale = 1);
// The transport box's faces with "Open", "Play" or "Stop" held down, or "released" (any
// other name). Column 30 shows the box's background in most layouts and is not compared.
QImage transportFaces(const QString& layout, int scale = 1);

}  // namespace e2e::reference
