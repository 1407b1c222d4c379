#pragma once
// The progress knob: a bevelled dark-red frame around a pale pink, glossy centre.

#include <QImage>

QImage drawKnob(qreal scale = 1);  // 19 x 10 at `scale` (Paint.h's canvas), Format_RGB32
