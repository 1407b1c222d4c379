#pragma once

namespace platform {

// The coordinate unit of a container: the unit in which it reports mouse positions and
// takes and gives the positions of its children.
enum class ScaleUnit { Pixels, Twips };

// Twips become pixels at a fixed 15 to the pixel, whatever the screen's real density.
inline constexpr int kTwipsPerPixel = 15;

constexpr float unitsPerPixel(ScaleUnit unit)
{
    return unit == ScaleUnit::Twips ? float(kTwipsPerPixel) : 1.0f;
}

constexpr float toPixels(float value, ScaleUnit unit)
{
    return value / unitsPerPixel(unit);
}

constexpr float fromPixels(float pixels, ScaleUnit unit)
{
    return pixels * unitsPerPixel(unit);
}

}  // namespace platform
