#pragma once
// The 32 x 32 icons and the strip cursor, drawn in full colour with alpha; the conversion
// script reduces them to 256 or 16 colours.

#include <QImage>

QImage drawRadioIcon();   // a grey portable radio on a transparent ground
QImage drawNotesIcon();   // cyan notes outlined in black on grey and cyan, fully opaque
QImage drawMasksIcon();   // a red and a cyan theatre mask on a transparent ground
QImage drawMoveCursor();  // a white four-way arrow outlined in black, centred on (16, 16)
