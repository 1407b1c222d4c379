#pragma once

#include <QColor>

#include <cstdint>

namespace platform {

// System colours by their index and role. They take the values of the classic desktop
// scheme (teal desktop, white windows, black frames and text, grey button faces), fixed,
// so the window looks the same on every desktop theme.
enum class SystemColor : uint8_t {
    Desktop = 1,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    ButtonFace = 15,
    ButtonShadow = 16,
    ButtonText = 18,
    ButtonHighlight = 20,
    ButtonDarkShadow = 21,
    ButtonLight = 22,
};

QColor systemColor(SystemColor color);

// A colour as a layout gives it: either RGB(r, g, b) or a system colour.
struct ColorSpec {
    bool isSystem = false;
    uint8_t r = 0, g = 0, b = 0;
    SystemColor system = SystemColor::WindowText;

    QColor toQColor() const { return isSystem ? systemColor(system) : QColor(r, g, b); }
};

constexpr ColorSpec rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return {false, r, g, b, SystemColor::WindowText};
}

constexpr ColorSpec sys(SystemColor color)
{
    return {true, 0, 0, 0, color};
}

}  // namespace platform
