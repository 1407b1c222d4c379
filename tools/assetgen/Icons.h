#pragma once
// The 32 x 32 icons and the strip cursor, drawn in full colour with alpha; the conversion
// script reduces them to 256 or 16 colours.

#include <QImage>

// At `scale` device pixels to the pixel (Paint.h's canvas).
QImage drawRadioIcon(qreal scale = 1);  // a grey portable radio on a transparent ground
QImage drawNotesIcon(qreal scale = 1);  // cyan notes outlined in black on grey and cyan, fully opaque
QImage drawMasksIcon(qreal scale = 1);  // a red and a cyan theatre mask on a transparent ground
QImage drawMoveCursor();                // a white four-way arrow outlined in black, centred on (16, 16)

// The application's icon for the desktop (menus, docks, the window's icon): the radio
// drawn at `size` x `size` pixels, full colour with alpha.
QImage drawAppIcon(int size);
inline constexpr int kAppIconSizes[] = {16, 32, 48, 64, 128, 256};
