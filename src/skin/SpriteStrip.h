#pragma once

#include <QImage>

#include <span>

namespace skin {

// The sprite strip: 420 x 40 pixels, fourteen faces of 30 x 40 side by side.
//
//   x:   0   30   60   90  120  150  180  210  240  270  300  330  360  390
//      | eject   | play    | stop    | pause   | R       | C       | L       |
//      | up | dn | up | dn | up | dn | up | dn | up | dn | up | dn | up | dn |
//
// A released face (even cell) has its raised body in cell columns 4-29, a pressed face
// (odd cell) its sunken body in columns 0-25; so a copy that starts one pixel right of a
// released cell still holds the whole body.
inline constexpr int kFaceWidth = 30;
inline constexpr int kFaceHeight = 40;
inline constexpr int kStripWidth = 420;

// One copy of a face: from (sx, 0) in the strip to (dx, 0) in the target box.
struct FaceCopy {
    int dx;
    int sx;
};

// Copies the 30 x 40 face at (sx, 0) of the strip to (dx, 0) of the target image, as a
// plain source copy (no blending), clipped to the target. Places and sizes are logical: a
// strip drawn at a larger scale (its device pixel ratio) is copied at its own pixels, and
// the target takes that scale first.
void copyFace(QImage& target, const QImage& strip, int dx, int sx);

// The copies of a table, in its order.
void copyFaces(QImage& target, const QImage& strip, std::span<const FaceCopy> copies);

}  // namespace skin
