#pragma once
// The sprite strip: fourteen 30 x 40 button faces side by side, released (even cells) and
// pressed (odd cells) in turn. Released bodies fill cell columns 4..29 and rows 2..39, pressed
// bodies columns 0..25 and rows 0..37, so a copy that starts one column right of a released
// cell still holds the whole body.

#include <QImage>

inline constexpr int kCellWidth = 30;
inline constexpr int kCellHeight = 40;
inline constexpr int kCells = 14;

QImage drawStrip(qreal scale = 1);  // 420 x 40 at `scale` (Paint.h's canvas), Format_RGB32
