/*
 * Draws the skin's icons with QPainter and the move cursor pixel by pixel. Shapes are given in 32
 * x 32 units: the icons that take a scale start from the local canvas(), get antialiasing from
 * paint::begin and end the painter before the image is converted. Radio and masks then go through
 * paint::hardenEdges, which leaves alpha at 0 or 255, the notes lose their alpha channel, and the
 * application icon keeps its soft edges. The shape helpers paint back to front, so the order of
 * calls decides what hides what.
 */
#include "Icons.h"

#include "Paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cstdlib>

namespace {

// A new QImage holds uninitialised pixels, so the fill is needed even for a transparent ground.
QImage canvas(const QColor& ground, qreal scale)
{
    QImage img = paint::canvas(QSize(32, 32), scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(ground);
    return img;
}

const QColor kInk(16, 16, 22);

// Draws in 32 x 32 units and relies on the caller for any scaling. Pen and brush are left changed,
// as there is no save and restore here.
void radioBody(QPainter& p)
{
    // Carrying handle and telescopic antenna behind the case.
    p.setBrush(Qt::NoBrush);
    // A wide dark stroke under a narrower light one on the same line leaves an ink rim of (3.6 -
    // 1.6) / 2 = 1 unit on each side. The handle below is edged the same way.
    p.setPen(QPen(kInk, 3.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 11), QPointF(28.5, 2.5));
    p.setPen(QPen(QColor(226, 228, 234), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(22, 11), QPointF(28.5, 2.5));
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(QColor(240, 240, 244));
    p.drawEllipse(QPointF(28.6, 2.4), 1.6, 1.6);

    QPainterPath handle;
    // The handle reaches down to y = 16.5, but the opaque case starts at 10.5 and is painted
    // later, so only the arch above it stays visible.
    handle.addRoundedRect(QRectF(7, 4.5, 14, 12), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 3.4));
    p.drawPath(handle);
    p.setPen(QPen(QColor(150, 152, 160), 1.6));
    p.drawPath(handle);

    // The case.
    const QRectF box(1.5, 10.5, 29, 18);
    const QPainterPath body = paint::rounded(box, 3.5);
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0, QColor(232, 233, 238));
    g.setColorAt(0.5, QColor(178, 180, 188));
    g.setColorAt(1, QColor(112, 114, 124));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(g);
    p.drawPath(body);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.drawLine(QPointF(4, 12), QPointF(28, 12));

    // Speaker grille.
    const QPointF speaker(9.5, 20);
    // The gradient's centre sits up and left of the speaker's, which puts the light on that side.
    // The knobs use the same shift.
    QRadialGradient sg(speaker - QPointF(1.5, 1.5), 7);
    sg.setColorAt(0, QColor(120, 122, 130));
    sg.setColorAt(1, QColor(52, 54, 62));
    p.setPen(QPen(kInk, 1));
    p.setBrush(sg);
    p.drawEllipse(speaker, 6, 6);
    p.setPen(QPen(QColor(160, 162, 170), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(speaker, 3.8, 3.8);
    p.drawEllipse(speaker, 1.6, 1.6);

    // Tuning scale with a red needle, and two knobs.
    const QRectF dial(17.5, 14.5, 10, 6);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(214, 216, 200));
    p.drawRect(dial);
    p.setPen(QPen(QColor(90, 90, 90), 0.6));
    // Ticks fall at 19, 20.5, 22, 23.5, 25 and 26.5; the needle, drawn afterwards at 23.5, covers
    // the fourth.
    for (qreal x = 19; x < 27; x += 1.5)
        p.drawLine(QPointF(x, 15.5), QPointF(x, 17));
    p.setPen(QPen(QColor(220, 30, 30), 1.2));
    p.drawLine(QPointF(23.5, 15), QPointF(23.5, 20));
    for (QPointF c : {QPointF(19.8, 24.5), QPointF(25.5, 24.5)}) {
        QRadialGradient kg(c - QPointF(0.8, 0.8), 2.6);
        kg.setColorAt(0, QColor(250, 250, 252));
        kg.setColorAt(1, QColor(100, 102, 110));
        p.setPen(QPen(kInk, 0.9));
        p.setBrush(kg);
        p.drawEllipse(c, 2.2, 2.2);
    }
    // Feet.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawRect(QRectF(5, 28.5, 4, 2));
    p.drawRect(QRectF(23, 28.5, 4, 2));
}

QPainterPath eighthNotes()
{
    // Two beamed notes and their beam, as one outline.
    QPainterPath path;
    auto head = [&](QPointF c) {
        QPainterPath h;
        h.addEllipse(QPointF(0, 0), 4.6, 3.3);
        QTransform t;
        // QTransform applies the later call first: the ellipse is tilted about its own centre and
        // then moved to c. With the two calls swapped, c itself would swing around the origin.
        t.translate(c.x(), c.y());
        t.rotate(-24);
        path.addPath(t.map(h));
    };
    head(QPointF(8.5, 25));
    head(QPointF(22.5, 22));
    path.addRect(QRectF(11.6, 7, 2.2, 17.5));
    path.addRect(QRectF(25.6, 4, 2.2, 17.5));
    // The beam runs from the left stem's outer top corner to the right stem's, rising by the same
    // 3 units that separate the two notes.
    QPolygonF beam({QPointF(11.6, 7), QPointF(27.8, 4), QPointF(27.8, 8.5), QPointF(11.6, 11.5)});
    path.addPolygon(beam);
    path.closeSubpath();
    return path.simplified();
}

QPainterPath maskShape(QPointF c, qreal w, qreal h)
{
    // A mask face: wide brow, tapering to a rounded chin.
    QPainterPath path;
    // The brow's ends lie at -h/2 + 2 and its control point at -h/2 - 3, so the curve peaks
    // halfway, at -h/2 - 0.5. For h = 19 that is -7.5 at the ends and -10 in the middle.
    path.moveTo(c.x() - w / 2, c.y() - h / 2 + 2);
    path.quadTo(c.x(), c.y() - h / 2 - 3, c.x() + w / 2, c.y() - h / 2 + 2);
    // The last control point is level with the chin, as is the first one of the next curve, so
    // both sides meet in a horizontal tangent and the chin has no corner.
    path.cubicTo(c.x() + w / 2 + 1, c.y() + h / 6, c.x() + w / 4, c.y() + h / 2, c.x(), c.y() + h / 2);
    path.cubicTo(c.x() - w / 4, c.y() + h / 2, c.x() - w / 2 - 1, c.y() + h / 6, c.x() - w / 2, c.y() - h / 2 + 2);
    path.closeSubpath();
    return path;
}

void drawMask(QPainter& p, QPointF c, qreal angle, const QColor& colour, bool smiling)
{
    // Moving first and turning second lets the face be drawn around (0, 0) and tilt about its own
    // centre; a positive angle turns clockwise on screen. The restore at the end keeps one mask's
    // transform from reaching the next.
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QPainterPath face = maskShape(QPointF(0, 0), 16, 19);
    QLinearGradient g(-8, -10, 8, 10);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour.darker(130));
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(g);
    p.drawPath(face);
    // Eyes, slanted up for the smile and down for the frown.
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    const qreal slant = smiling ? -1.2 : 1.2;
    for (qreal side : {-1.0, 1.0}) {
        QPolygonF eye({QPointF(side * 1.5, -2 + slant * side), QPointF(side * 6, -3.5 - slant * side),
                       QPointF(side * 5, -1), QPointF(side * 2, 0)});
        p.drawPolygon(eye);
    }
    // Mouth.
    QPainterPath mouth;
    // Each mouth is a crescent between two curves sharing their end points. For the smile the
    // lower curve reaches y = (3.5 + 2 * 11 + 3.5) / 4 = 7.25 and the upper one 5, so it is 2.25
    // thick in the middle; the frown lies between 4.5 and 6.
    if (smiling) {
        mouth.moveTo(-5, 3.5);
        mouth.quadTo(0, 11, 5, 3.5);
        mouth.quadTo(0, 6.5, -5, 3.5);
    } else {
        mouth.moveTo(-4.5, 7.5);
        mouth.quadTo(0, 1.5, 4.5, 7.5);
        mouth.quadTo(0, 4.5, -4.5, 7.5);
    }
    p.drawPath(mouth);
    p.restore();
}

}  // namespace

QImage drawRadioIcon(qreal scale)
{
    QImage img = canvas(Qt::transparent, scale);
    QPainter p;
    paint::begin(p, img);
    radioBody(p);
    p.end();
    return paint::hardenEdges(img);
}

// The radio's drawing is in 32 x 32 units; scaled, it stays smooth at every size.
QImage drawAppIcon(int size)
{
    // The size is reached by scaling the painter, not through a device pixel ratio: size 48 gives
    // a factor of 1.5 and a plain 48 x 48 image.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p;
    paint::begin(p, img);
    p.scale(size / 32.0, size / 32.0);
    radioBody(p);
    p.end();
    return img;
}

QImage drawNotesIcon(qreal scale)
{
    QImage img = canvas(Qt::black, scale);
    QPainter p;
    paint::begin(p, img);
    // Grey at the top left, cyan at the bottom right, split on the diagonal with a soft band.
    QLinearGradient g(0, 0, 32, 32);
    // The colour change is confined to 0.44 to 0.56 of the diagonal, about (14, 14) to (18, 18);
    // on either side the shades vary only slowly.
    g.setColorAt(0, QColor(204, 206, 212));
    g.setColorAt(0.44, QColor(150, 154, 164));
    g.setColorAt(0.56, QColor(0, 170, 186));
    g.setColorAt(1, QColor(0, 120, 140));
    p.fillRect(QRectF(0, 0, 32, 32), g);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // Half-unit coordinates centre the one-unit pen on the first row and column, so at scale 1 the
    // highlight fills one pixel instead of blurring over two.
    p.drawLine(QPointF(0.5, 0.5), QPointF(31.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 31.5));
    const QPainterPath notes = eighthNotes();
    QLinearGradient ng(0, 4, 0, 28);
    ng.setColorAt(0, QColor(190, 255, 255));
    ng.setColorAt(1, QColor(0, 230, 240));
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ng);
    p.drawPath(notes);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

QImage drawMasksIcon(qreal scale)
{
    QImage img = canvas(Qt::transparent, scale);
    QPainter p;
    paint::begin(p, img);
    // The faces are 16 wide but their centres only 9.5 apart across, so they overlap; the red one
    // is drawn second and lies in front.
    drawMask(p, QPointF(20.5, 17.5), 14, QColor(0, 210, 220), false);
    drawMask(p, QPointF(11, 14), -14, QColor(220, 24, 24), true);
    p.end();
    return paint::hardenEdges(img);
}

QImage drawMoveCursor()
{
    // Pixel art, no antialiasing: a cross of arms 3 px wide from the centre (16, 16), with an
    // arrowhead at each end, white inside a one-pixel black outline.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // The head widens by one pixel on each side per row: 1 wide at the tip, 9 at along = 4, then 3
    // for the shaft.
    auto arm = [](int along, int across) {
        // One arm pointing up, in (along = distance from the tip, across = offset from the axis).
        const int head = 5;  // rows of the arrowhead
        return along < head ? std::abs(across) <= along : std::abs(across) <= 1;
    };
    auto inside = [&](int x, int y) {
        const int dx = x - 16;
        const int dy = y - 16;
        // The tips land on 2 and 30, which leaves room for the outline at 1 and 31 inside the 32
        // pixels.
        constexpr int kReach = 14;  // tip distance from the centre
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
            return true;
        // The larger offset picks the arm, and ties go to the vertical one. At (18, 4), dx = 2 and
        // dy = -12 give along = 2 and across = 2, which is inside; (19, 4) has across = 3 and
        // becomes outline.
        if (std::abs(dx) <= std::abs(dy) && std::abs(dy) <= kReach)
            return arm(kReach - std::abs(dy), dx);
        if (std::abs(dy) < std::abs(dx) && std::abs(dx) <= kReach)
            return arm(kReach - std::abs(dx), dy);
        return false;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (inside(x, y)) {
                img.setPixel(x, y, qRgb(255, 255, 255));
                continue;
            }
            bool edge = false;
            // The neighbours are tested by shape, not by pixels already written, so the scan order
            // does not matter. Diagonal neighbours count too, which closes the outline at corners.
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    edge |= nx >= 0 && ny >= 0 && nx < 32 && ny < 32 && inside(nx, ny);
            if (edge)
                img.setPixel(x, y, qRgb(0, 0, 0));
        }
    return img;
}
