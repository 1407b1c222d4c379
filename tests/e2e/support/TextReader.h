#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// Reads the player's texts off a screenshot by drawing candidate texts in the same face,
// size and colour and finding where they fit. A candidate fits where its inked pixels
// show the text colour and the blank margin round it does not; the score is the share of
// pixels that agree (1 = all).
namespace e2e::text {

enum class Face { SansBold, SevenSegment };

struct Style {
    Face face;
    int pixelSize;
    QRgb colour;
};

// The player's text styles.
inline constexpr Style kTitle{Face::SansBold, 13, 0xFF00FFFF};        // lb
inline constexpr Style kDuration{Face::SansBold, 13, 0xFF00FFFF};     // the duration text
inline constexpr Style kTotal{Face::SevenSegment, 19, 0xFF00FFFF};    // the duration seconds
inline constexpr Style kElapsed{Face::SevenSegment, 19, 0xFF80FFFF};  // the elapsed readout

void loadFonts();  // the bundled faces from the source tree; once, before any reading

// Alone: the area shows nothing but this text. Part: the text is part of what it shows
// (the start of a title, say).
enum class Fit { Alone, Part };

// The best score of `candidate` at any place whose drawing lies within `area`.
double score(const QImage& shot, const QRect& area, const QString& candidate, const Style& style, Fit fit);

struct Reading {
    QString text;         // the candidate that fits best
    double score = 0;     // its score
    double runnerUp = 0;  // the next best candidate's score
};
// The candidate that fits best, each taken as the area's only text.
Reading read(const QImage& shot, const QRect& area, const QStringList& candidates, const Style& style);

// Candidates "0" .. "n".
QStringList numbers(int n);

}  // namespace e2e::text
