#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

namespace platform {

// What a control's text looks like: drawn as drawText draws it in a rectangle of `size`
// logical pixels, narrowed to fit `fitWidth` pixels where that is above 0.
struct TextLook {
    QString text;
    QFont font;
    QSize size;
    int flags = 0;
    QColor color;
    int fitWidth = 0;

    bool operator==(const TextLook&) const = default;
};

// A control's text rendered once into a transparent picture at the device pixel ratio it
// is shown at, and drawn from there until the look or the ratio changes: a control that
// repaints, or moves, does not lay its text out again.
class TextPicture {
public:
    // Draws the text with its rectangle's top-left corner at `at` (the painter's logical
    // pixels), at device pixels where the painter only scales and moves.
    void draw(QPainter& p, QPoint at, const TextLook& look);
    // Renders the picture ahead, for a painter of device pixel ratio `scale`.
    void prepare(const TextLook& look, double scale);
    // The picture itself, rendered for device pixel ratio `scale`: device pixels,
    // premultiplied; null for an empty text.
    const QImage& picture(const TextLook& look, double scale);

private:
    TextLook look_;
    double scale_ = 0;
    QImage picture_;  // device pixels, premultiplied; null for an empty text
};

}  // namespace platform
