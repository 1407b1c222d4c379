#pragma once
// The window's picture: the player's bevelled blue body, its title bar, the glowing tube at
// the right and the boxes the controls sit on. Transparent where the window is cut away.

#include <QImage>
#include <QSize>

inline constexpr QSize kArtworkSize(413, 346);

// Format_ARGB32, every pixel either opaque or fully transparent; at `scale` device pixels
// to the pixel (Paint.h's canvas).
QImage drawArtwork(qreal scale = 1);
