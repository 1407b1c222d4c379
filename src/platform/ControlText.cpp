/*
 * Measures, prepares and draws text with a bundled glyph face where one fits, else with Qt's own
 * text drawing. All three functions choose through glyphsFor, so a text is measured by the face
 * that draws it unless wrapping rules that face out.
 */
#include "platform/ControlText.h"

#include "platform/Fonts.h"
#include "platform/GlyphFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace platform {

namespace {

// The bundled face that draws `text` in `r` with `flags`: none for characters it lacks, or
// for a text that would have to wrap.
const GlyphFont* glyphsFor(const QFont& font, const QString& text, const QRect& r = {}, int flags = 0)
{
    const GlyphFont* glyphs = GlyphFont::of(font);
    if (!glyphs || !glyphs->covers(text))
        return nullptr;
    // Wrapping matters only when the text is wider than the rectangle; a shorter one stays with
    // the glyph face.
    if ((flags & Qt::TextWordWrap) && glyphs->width(text) > r.width())
        return nullptr;
    return glyphs;
}

}  // namespace

QSize textSize(const QFont& font, const QString& text)
{
    if (const GlyphFont* glyphs = glyphsFor(font, text))
        return {glyphs->width(text), glyphs->height()};
    // Loaded before the metrics are taken, so that Qt can find the bundled family.
    loadBundledFonts();
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void drawText(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font, QColor color)
{
    if (text.isEmpty())
        return;
    if (const GlyphFont* glyphs = glyphsFor(font, text, r, flags)) {
        glyphs->draw(p, r, flags, text, color);
        return;
    }
    loadBundledFonts();
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, text);
}

void prepareText(const QRect& r, int flags, const QString& text, const QFont& font)
{
    if (text.isEmpty())
        return;
    // Text left to Qt needs nothing here.
    if (const GlyphFont* glyphs = glyphsFor(font, text, r, flags))
        glyphs->prepare(r, flags, text);
}

}  // namespace platform
