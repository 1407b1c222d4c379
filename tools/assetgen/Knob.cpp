#include "Knob.h"

#include "Paint.h"

#include <QPainter>

QImage drawKnob(qreal scale)
{
    QImage img = paint::canvas(QSize(19, 10), scale, QImage::Format_RGB32);
    QPainter p(&img);
    // Bevelled dark-red frame, two pixels deep: light at the top left, dark at the bottom right.
    p.fillRect(0, 0, 19, 10, QColor(112, 8, 16));
    p.fillRect(0, 0, 19, 1, QColor(214, 92, 100));
    p.fillRect(0, 0, 1, 10, QColor(214, 92, 100));
    p.fillRect(0, 9, 19, 1, QColor(52, 0, 6));
    p.fillRect(18, 0, 1, 10, QColor(52, 0, 6));
    p.fillRect(1, 1, 17, 1, QColor(168, 40, 52));
    p.fillRect(1, 1, 1, 8, QColor(168, 40, 52));
    p.fillRect(1, 8, 17, 1, QColor(80, 4, 12));
    p.fillRect(17, 1, 1, 8, QColor(80, 4, 12));
    // Pale pink glossy centre: a bright band at the top, deeper pink below.
    QLinearGradient g(0, 2, 0, 8);
    g.setColorAt(0, QColor(255, 246, 248));
    g.setColorAt(0.45, QColor(255, 214, 222));
    g.setColorAt(0.55, QColor(246, 186, 200));
    g.setColorAt(1, QColor(232, 160, 178));
    p.fillRect(3, 2, 13, 6, g);
    p.fillRect(3, 2, 13, 1, QColor(110, 20, 30));  // the centre sits a step below the frame
    p.fillRect(4, 3, 4, 1, QColor(255, 255, 255));
    p.end();
    return img;
}
