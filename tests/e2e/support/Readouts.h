#pragma once

#include "TextReader.h"

#include <QImage>
#include <QString>

#include <optional>

// What the player's window shows, read off a screenshot of the window (window pixels,
// scale 1): the knob's place and the texts of the readouts.
namespace e2e::readouts {

// The knob's left edge (the knob's 19x10 picture sits one pixel inside it), found by its
// picture along the track; nullopt when it is not there.
std::optional<int> knobLeft(const QImage& windowShot);

// The whole number shown in the elapsed readout or in the duration seconds (total), among 0..maxValue; nullopt
// when no candidate fits clearly.
std::optional<int> elapsed(const QImage& windowShot, int maxValue = 99);
std::optional<int> total(const QImage& windowShot, int maxValue = 99);
// The duration text ("3:06 min.") when it is one of `candidates`.
std::optional<QString> duration(const QImage& windowShot, const QStringList& candidates);

// How well `text` fits what the scrolling title shows (1 = every counted pixel agrees);
// the title may be clipped by its box.
double titleFit(const QImage& windowShot, const QString& text);

// The text of the last reading that did not fit clearly, for failure messages.
QString lastMiss();

}  // namespace e2e::readouts
