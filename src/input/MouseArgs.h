#pragma once

#include <Qt>

namespace platform {

// Mouse buttons as handlers see them. MouseDown and MouseUp carry the one button that
// changed; MouseMove carries the sum of the buttons held (0 when none).
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// The shift state: the sum of the modifier keys held.
inline constexpr int kShiftKey = 1;
inline constexpr int kCtrlKey = 2;
inline constexpr int kAltKey = 4;

// One mouse event: button, shift, and the position in the receiving control's unit,
// measured from the top-left corner of its drawing area (outside it while captured).
struct MouseArgs {
    int button = 0;
    int shift = 0;
    float x = 0;
    float y = 0;
};

// Qt's left, right and middle bits are 1, 2 and 4 already; other buttons do not count.
constexpr int buttonCode(Qt::MouseButtons buttons)
{
    return int(buttons.toInt()) & (kLeftButton | kRightButton | kMiddleButton);
}

constexpr int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? kShiftKey : 0)
           | (modifiers.testFlag(Qt::ControlModifier) ? kCtrlKey : 0)
           | (modifiers.testFlag(Qt::AltModifier) ? kAltKey : 0);
}

}  // namespace platform
