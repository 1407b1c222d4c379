#include "platform/ControlText.h"

#include "platform/Fonts.h"
#include "platform/GlyphFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace platform {

namespace {

const GlyphFont* glyphsFor(const QFont& font, const QString& text)
{
    const GlyphFont* glyphs = GlyphFont::of(font);
    return glyphs && glyphs->covers(text) ? glyphs : nullptr;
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

void drawText(QPainter& p, const QRect& r, int flags, const QString& text, const QFont& font, QColor color)
{
    if (text.isEmpty())
        return;
    const GlyphFont* glyphs = glyphsFor(font, text);
    if (glyphs && !((flags & Qt::TextWordWrap) && glyphs->width(text) > r.width())) {
        glyphs->draw(p, r, flags, text, color);
        return;
    }
    loadBundledFonts();
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, flags, text);
}

}  // namespace platform
