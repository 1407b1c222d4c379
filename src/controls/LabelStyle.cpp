/*
 * Turns a label's style into the look its caption is rendered with.
 */
#include "controls/LabelStyle.h"

#include <algorithm>

namespace platform {

TextLook captionLook(const LabelStyle& style, const QString& caption, const QFont& font, QSize size)
{
    const int flags = int(style.alignment | Qt::AlignTop) | (style.wordWrap ? Qt::TextWordWrap : 0);
    const bool narrows = !style.autoSize && !style.wordWrap;
    // Width 100 gives a limit of 98; widths under 3 still give 1, since 0 means no narrowing.
    return {caption, font, size, flags, style.foreColor, narrows ? std::max(size.width() - 2, 1) : 0};
}

}  // namespace platform
