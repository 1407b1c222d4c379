#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace platform {

// A control's text in its font. Where a bundled face has every character, the text is
// laid out and drawn by GlyphFont; anything else (another family, a character the face
// lacks, a caption that must wrap) goes through QFont, which first adds the bundled fonts
// to Qt's database.

// The text's advance width and its font's line height (ascent + descent), in pixels.
QSize textSize(const QFont& font, const QString& text);

// The horizontal scale, at most 1, at which one line of `text` is `width` pixels wide or
// less: 1 for a text that fits as it is.
double narrowingToFit(const QFont& font, const QString& text, int width);

// Draws `text` in `r` as QPainter::drawText would: `flags` holds a horizontal alignment
// (left or centre), a vertical one (top or centre) and optionally Qt::TextWordWrap.
// A `narrowing` under 1 draws the glyphs that much narrower, in their own height, across
// the same `r`.
void drawText(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font, QColor color,
              double narrowing = 1);

// Renders ahead what drawText with the same arguments will draw through GlyphFont, on a
// painter of device pixel ratio `scale`.
void prepareText(const QRect& r, int flags, const QString& text, const QFont& font, double scale = 1);

}  // namespace platform
