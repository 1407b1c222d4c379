#pragma once
// The progress knob: a bevelled dark-red frame around a pale pink, glossy centre.

#include <QImage>

QImage drawKnob();  // 19 x 10, Format_RGB32
