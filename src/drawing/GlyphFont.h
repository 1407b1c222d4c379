#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringView>

#include <map>
#include <memory>
#include <vector>

class QFont;
class QPainter;

namespace platform {

// One of the bundled faces at one pixel size, laid out and drawn with FreeType straight
// from the compiled-in font file. The window's own texts go this way: it needs neither
// the system's font configuration nor Qt's font database, so the first frame does not
// wait for them. Glyphs are hinted lightly and drawn in grey levels, with the face's
// kerning; a text with a character the face lacks is for the caller to draw with QFont.
// Texts are laid out in the painter's logical pixels and their glyphs rendered at its
// device pixels: on a screen scaled 1.5 times the face is rendered at 1.5 times its size,
// at the same places, rather than enlarged afterwards. For the UI thread only.
class GlyphFont {
public:
    // The face for a widget's font: a bundled family at a pixel size, upright, without
    // underline or strike-out; nullptr for any other font, or if the face cannot be read.
    static const GlyphFont* of(const QFont& font);

    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;

    // Whether every character of `text` has a glyph in the face (control characters do not).
    bool covers(QStringView text) const;
    // The advance of `text` in pixels, kerning included.
    int width(QStringView text) const;
    // The line's height: ascent and descent as the face gives them, their sum rounded.
    int height() const;

    // Draws `text` in `r` as QPainter::drawText would with `flags`: left or centred across,
    // top or centred down, one line. Where the painter only scales and moves (the device
    // pixel ratio), the glyphs land on whole device pixels; under any other transform they
    // are rendered at the painter's vertical scale and drawn through it.
    void draw(QPainter& p, const QRect& r, int flags, QStringView text, QColor color) const;
    // Renders the glyphs draw() with the same arguments will need, ahead of it, for a
    // painter of device pixel ratio `scale`.
    void prepare(const QRect& r, int flags, QStringView text, double scale = 1) const;

private:
    struct Face;
    // Glyphs are placed at quarters of a pixel, as Qt places them: each glyph has one
    // rendering for each quarter.
    static constexpr int kSubPixels = 4;
    struct Coverage {
        QImage image;  // Format_Alpha8; null for a blank glyph or before it is rendered
        int left = 0;  // from the pixel the glyph stands at to the image's left edge
        int top = 0;   // from the baseline up to the image's top edge
        bool rendered = false;
    };
    struct Glyph {
        long advance = 0;  // 1/64 pixels, the face's design advance at this size
        Coverage at[kSubPixels];
    };

    GlyphFont(std::unique_ptr<Face> face, long ascent, long descent);
    // The face at `size` 1/64 pixels.
    static const GlyphFont* find(const char* resource, long size);
    static std::unique_ptr<GlyphFont> load(const char* resource, long size);
    // This face rendered at `scale` times its size: the glyphs for a device pixel ratio.
    const GlyphFont& renderedAt(double scale) const;
    Glyph& glyph(unsigned index) const;
    const Coverage& coverage(unsigned index, int quarter) const;
    struct Placed {
        const Coverage* coverage;
        QPoint at;  // the image's top-left, from r's top-left
    };
    // The glyphs of `text` in a box of `box` logical pixels, placed in pixels `scale` times
    // smaller than those, from the box's top-left; `bounds` gathers their inked extent.
    std::vector<Placed> place(QSize box, int flags, QStringView text, double scale, QRect& bounds) const;
    static QImage ink(const std::vector<Placed>& placed, const QRect& bounds, QColor color);
    // Calls visit(index, pen) for each character of `text`, the pen in 1/64 pixels from
    // the line's start; returns the pen's end.
    template <typename Visit> long layOut(QStringView text, Visit&& visit) const;

    std::unique_ptr<Face> face_;
    const char* resource_ = nullptr;
    long size_ = 0;  // 1/64 pixels
    long ascent_;    // 1/64 pixels, unrounded
    long descent_;
    mutable std::map<unsigned, Glyph> glyphs_;
};

}  // namespace platform
