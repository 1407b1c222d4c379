#pragma once
// A picture of the window as it looks at startup: the artwork cut out over a grey desktop,
// every control's rectangle, caption and colours at its place, the startup faces pasted
// into the button boxes and volume picture 4 in the volume panel. For judging the skin.

#include <QImage>
#include <QString>

// Reads the finished files from assetDir; empty image and a message on error.
QImage drawPreview(const QString& assetDir, QString* error);
