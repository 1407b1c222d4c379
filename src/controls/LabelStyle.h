#pragma once

#include "drawing/TextPicture.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>

namespace platform {

// How a label shows its caption: its colours, whether it fills its rectangle first, the
// alignment, whether it takes its caption's size and whether the caption wraps.
struct LabelStyle {
    QColor foreColor;
    QColor backColor;
    bool transparent = true;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool autoSize = false;
    bool wordWrap = false;
};

// What a caption of `style` looks like in a label of `size` logical pixels. A one-line
// caption wider than a label of fixed size is drawn narrower, just enough to stand whole
// inside it with a pixel to spare at each side, rather than cut at its edges.
TextLook captionLook(const LabelStyle& style, const QString& caption, const QFont& font, QSize size);

}  // namespace platform
