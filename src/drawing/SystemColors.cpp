/*
 * Finds a colour by its role in a fixed table, without asking the desktop.
 */
#include "drawing/SystemColors.h"

#include <array>

namespace platform {

namespace {

struct SchemeEntry {
    SystemColor color;
    QRgb value;
};

// The classic scheme's values of the colours the player uses.
constexpr std::array kClassicScheme = {
    SchemeEntry{SystemColor::Desktop, 0xFF008080},         SchemeEntry{SystemColor::Window, 0xFFFFFFFF},
    SchemeEntry{SystemColor::WindowFrame, 0xFF000000},     SchemeEntry{SystemColor::MenuText, 0xFF000000},
    SchemeEntry{SystemColor::WindowText, 0xFF000000},      SchemeEntry{SystemColor::ButtonFace, 0xFFC0C0C0},
    SchemeEntry{SystemColor::ButtonShadow, 0xFF808080},    SchemeEntry{SystemColor::ButtonText, 0xFF000000},
    SchemeEntry{SystemColor::ButtonHighlight, 0xFFFFFFFF}, SchemeEntry{SystemColor::ButtonDarkShadow, 0xFF000000},
    SchemeEntry{SystemColor::ButtonLight, 0xFFC0C0C0},
};

}  // namespace

QColor systemColor(SystemColor color)
{
    // The roles' numbers have gaps, so they cannot index the table: ButtonFace is 15 but stands
    // sixth.
    for (const SchemeEntry& e : kClassicScheme) {
        if (e.color == color)
            return QColor::fromRgb(e.value);
    }
    // A role without a row comes out black, with no error, so a new one needs its row above.
    return Qt::black;
}

}  // namespace platform
