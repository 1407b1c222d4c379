#pragma once
// The bundled faces, loaded from assets/fonts so the pictures come out the same on every
// machine. Sizes are in pixels.

#include <QFont>
#include <QString>

namespace fonts {

// Registers the three bundled faces found in dir; false when one is missing.
bool load(const QString& dir);

QFont sans(int pixelSize, bool bold);  // Liberation Sans
QFont segments(int pixelSize);         // DSEG7 Classic Bold

}  // namespace fonts
