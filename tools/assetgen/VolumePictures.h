#pragma once
// The seven volume pictures: one bar graph of seven bars, picture n lighting bars n..7.

#include <QImage>

inline constexpr int kVolumePictures = 7;

QImage drawVolumePicture(int n, qreal scale = 1);  // n = 1..7; 53 x 71 at `scale` (Paint.h's canvas), Format_RGB32
