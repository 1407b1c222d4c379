#pragma once

#include "skin/SpriteStrip.h"

#include <array>
#include <span>

namespace skin {

// A button of a face box: the x range that presses it (pixels, both ends included), the
// copies that paint the box with it pressed, and the button it stands for.
template <class Button> struct FaceZone {
    double low;
    double high;
    std::array<FaceCopy, 3> copies;
    Button button;
};

// The zone that x falls in, or nullptr. The zones are compared in their order, each on its
// own; an x between two zones matches none.
template <class Button> const FaceZone<Button>* zoneAt(std::span<const FaceZone<Button>> zones, double x)
{
    for (const FaceZone<Button>& z : zones) {
        if (x >= z.low && x <= z.high)
            return &z;
    }
    return nullptr;
}

// The x range of a button's zone (pixels, both ends included), for those that point at
// the button without pressing it; an empty range for a button with no zone.
struct FaceSpan {
    double low = 0;
    double high = -1;
};

template <class Button> FaceSpan spanOf(std::span<const FaceZone<Button>> zones, Button button)
{
    for (const FaceZone<Button>& z : zones) {
        if (z.button == button)
            return {z.low, z.high};
    }
    return {};
}

// Clears the box, copies the faces of `copies` into it and schedules its repaint.
template <class Box> void repaintFaces(Box& box, const QImage& strip, std::span<const FaceCopy> copies)
{
    box.clear();
    copyFaces(box.image(), strip, copies);
    box.refresh();
}

}  // namespace skin
