/*
 * Measures and draws text by one of two routes, which glyphsFor picks afresh in each call: a
 * GlyphFont if it returns one, otherwise Qt's own text functions after loadBundledFonts. textSize
 * passes no flags, so it measures a single unwrapped line, and narrowingToFit builds on that. The
 * factor it returns suits drawText's `narrowing`.
 */
#include "drawing/ControlText.h"

#include "drawing/Fonts.h"
#include "drawing/GlyphFont.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The bundled face that draws `text` in `r` with `flags`: none for characters it lacks, or
// for a text that would have to wrap.
const GlyphFont* glyphsFor(const QFont& font, const QString& text, const QRect& r = {}, int flags = 0)
{
    const GlyphFont* glyphs = GlyphFont::of(font);
    if (!glyphs || !glyphs->covers(text))
        return nullptr;
    // Without the wrap flag the width is not checked: a text wider than `r` still goes to the
    // glyph face.
    if ((flags & Qt::TextWordWrap) && glyphs->width(text) > r.width())
        return nullptr;
    return glyphs;
}

}  // namespace

QSize textSize(const QFont& font, const QString& text)
{
    if (const GlyphFont* glyphs = glyphsFor(font, text))
        return {glyphs->width(text), glyphs->height()};
    loadBundledFonts();
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

double narrowingToFit(const QFont& font, const QString& text, int width)
{
    const int needed = textSize(font, text).width();
    // A text 120 pixels wide in 90 gives 0.75; a width of 0 or less counts as 1, which keeps the
    // factor above 0 for drawText's division.
    return needed > width && needed > 0 ? std::max(width, 1) / double(needed) : 1.0;
}

void drawText(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font, QColor color,
              double narrowing)
{
    if (text.isEmpty())
        return;
    if (narrowing < 1) {
        // Laid out across the wider rectangle that the scale brings back to `r`.
        p.save();
        p.translate(r.left(), 0);
        p.scale(narrowing, 1);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // At 0.75 a 90-pixel `r` becomes 120 wide, so alignment is worked out unscaled. The inner
        // call leaves `narrowing` at 1 and recurses no further.
        const QRect wide(0, r.top(), int(std::ceil(r.width() / narrowing)), r.height());
        drawText(p, wide, flags, text, font, color);
        p.restore();
        return;
    }
    if (const GlyphFont* glyphs = glyphsFor(font, text, r, flags)) {
        glyphs->draw(p, r, flags, text, color);
        return;
    }
    loadBundledFonts();
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, text);
}

void prepareText(const QRect& r, int flags, const QString& text, const QFont& font, double scale)
{
    if (text.isEmpty())
        return;
    if (const GlyphFont* glyphs = glyphsFor(font, text, r, flags))
        glyphs->prepare(r, flags, text, scale);
}

}  // namespace platform
