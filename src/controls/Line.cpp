/*
 * Draws a line in a child widget sized to enclose it.
 */
#include "controls/Line.h"

#include <QPainter>

namespace platform {

Line::Line(QWidget& container, QLine ends, QColor color, int width)
    : QWidget(&container), ends_(ends), color_(color), width_(width)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Width 3 gives 2 pixels all round, room for the caps.
    const int reach = width / 2 + 1;
    setGeometry(QRect(ends.p1(), ends.p2()).normalized().adjusted(-reach, -reach, reach, reach));
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(color_, width_);
    pen.setCapStyle(width_ > 1 ? Qt::RoundCap : Qt::SquareCap);
    p.setPen(pen);
    // The ends are container pixels; painting needs them relative to the widget.
    p.drawLine(ends_.translated(-pos()));
}

}  // namespace platform
