#pragma once

#include "skin/SpriteStrip.h"

#include <array>
#include <span>

namespace skin {

// A button of a face box: the x range that presses it (pixels, both ends included), the
// copies that paint the box with it pressed, and the value the press records.
struct FaceZone {
    double low;
    double high;
    std::array<FaceCopy, 3> copies;
    int value;
};

// The zone that x falls in, or nullptr. The zones are compared in their order, each on its
// own; an x between two zones matches none.
inline const FaceZone* zoneAt(std::span<const FaceZone> zones, double x)
{
    for (const FaceZone& z : zones) {
        if (x >= z.low && x <= z.high)
            return &z;
    }
    return nullptr;
}

}  // namespace skin
