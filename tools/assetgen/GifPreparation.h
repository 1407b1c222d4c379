#pragma once
// The window's picture as the GIF writer takes it: the quantized colours where the artwork
// is opaque and pure black where it is transparent. pamtogif then marks black transparent
// and, sorting its palette by red, green and blue, puts it at index 0.

#include <QImage>
#include <QString>

// `shape` tells which pixels are opaque, `colours` is the same picture reduced to at most 255
// colours. An opaque pixel never ends up black (the transparent colour) or RGB(255,0,255)
// (the window's key colour): either moves one step off. Empty image on error.
QImage prepareForGif(const QImage& shape, const QImage& colours, QString* error);
