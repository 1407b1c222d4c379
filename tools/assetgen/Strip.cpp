/*
 * Paints a row of button faces into one image, taking each face's symbol, state and colour from a
 * constant table. drawStrip moves the painter's origin to each cell in turn and hands over to
 * drawPressed or drawReleased. These paint the body in cell coordinates, then call drawSymbol,
 * which gets its outline from symbolPath. Later layers cover earlier ones, so the order of the
 * drawing calls matters.
 */
#include "Strip.h"

#include "Fonts.h"
#include "Paint.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace {

// A new value also needs a case in symbolPath; without one the path stays empty and the button
// shows no symbol.
enum class Symbol { Eject, Play, Stop, Pause, LetterR, LetterC, LetterL };

// A row left out of the table still compiles: the last cell is then zero-filled, giving a released
// Eject with colour 0.
struct Cell {
    Symbol symbol;
    bool pressed;
    QRgb colour;  // the symbol's colour
};

// Cell n spans strip x 30n..30n+29.
constexpr std::array<Cell, kCells> kCellTable{{
    {Symbol::Eject, false, qRgb(40, 84, 255)},      // blue
    {Symbol::Eject, true, qRgb(40, 250, 255)},      // cyan
    {Symbol::Play, false, qRgb(40, 84, 255)},       // blue
    {Symbol::Play, true, qRgb(70, 255, 90)},        // green
    {Symbol::Stop, false, qRgb(40, 84, 255)},       // blue
    {Symbol::Stop, true, qRgb(255, 150, 30)},       // orange
    {Symbol::Pause, false, qRgb(150, 70, 235)},     // violet
    {Symbol::Pause, true, qRgb(255, 50, 50)},       // red
    {Symbol::LetterR, false, qRgb(150, 70, 235)},   // violet
    {Symbol::LetterR, true, qRgb(230, 20, 70)},     // crimson
    {Symbol::LetterC, false, qRgb(110, 200, 255)},  // light blue
    {Symbol::LetterC, true, qRgb(230, 20, 70)},     // crimson
    {Symbol::LetterL, false, qRgb(150, 70, 235)},   // violet
    {Symbol::LetterL, true, qRgb(230, 20, 70)},     // crimson
}};

const QColor kGround(2, 2, 130);
const QColor kRim(0, 0, 44);

// Body rectangles in cell coordinates.
constexpr QRectF kReleasedBody(4, 2, 26, 38);  // columns 4..29, rows 2..39
constexpr QRectF kPressedBody(0, 0, 26, 38);   // columns 0..25, rows 0..37

QPainterPath symbolPath(Symbol s, QPointF c)
{
    QPainterPath path;
    const qreal x = c.x();
    const qreal y = c.y();
    switch (s) {
    case Symbol::Eject:
        path.addPolygon(QPolygonF({QPointF(x - 7.5, y + 1), QPointF(x + 7.5, y + 1), QPointF(x, y - 7.5)}));
        // addPolygon leaves the triangle open. Filling would close it anyway, but the pen in
        // drawSymbol would skip the edge from the last point back to the first.
        path.closeSubpath();
        path.addRoundedRect(QRectF(x - 7.5, y + 3.5, 15, 4), 1, 1);
        break;
    case Symbol::Play:
        path.addPolygon(QPolygonF({QPointF(x - 5.5, y - 8), QPointF(x - 5.5, y + 8), QPointF(x + 8, y)}));
        path.closeSubpath();
        break;
    case Symbol::Stop: path.addRoundedRect(QRectF(x - 6.5, y - 6.5, 13, 13), 1.5, 1.5); break;
    case Symbol::Pause:
        path.addRoundedRect(QRectF(x - 6, y - 8, 4.5, 16), 1, 1);
        path.addRoundedRect(QRectF(x + 1.5, y - 8, 4.5, 16), 1, 1);
        break;
    case Symbol::LetterR:
    case Symbol::LetterC:
    case Symbol::LetterL: {
        const char* letter = s == Symbol::LetterR ? "R" : s == Symbol::LetterC ? "C" : "L";
        QPainterPath text;
        text.addText(0, 0, fonts::sans(21, true), letter);
        const QRectF b = text.boundingRect();
        // Centres the glyph's own box, not its baseline origin, on c: with a box centre of (7, -8)
        // and c at (17, 20.5) the shift is (10, 28.5).
        path = text.translated(c - b.center());
        break;
    }
    }
    return path;
}

void drawSymbol(QPainter& p, Symbol s, QPointF centre, const QColor& colour, bool glow)
{
    const QPainterPath path = symbolPath(s, centre);
    const QRectF b = path.boundingRect();
    if (glow) {
        QColor halo = colour;
        // Both strokes straddle the outline, reaching 2.5 and 1.5 units outwards. Where they
        // overlap the alphas build up to about 39 %, so the halo fades outwards. The opaque fill
        // below then hides the inner half, so it has to come later.
        for (const auto& [w, a] : {std::pair{5.0, 40}, std::pair{3.0, 70}}) {
            halo.setAlpha(a);
            p.setPen(QPen(halo, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, colour.lighter(glow ? 150 : 135));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(glow ? 115 : 140));
    p.setPen(QPen(QColor(0, 0, 36), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
    // A small gloss on the upper half of the symbol.
    p.save();
    // This replaces the cell's clip from drawStrip, which restore() brings back. It also keeps the
    // gloss out of gaps, such as the one between the Pause bars.
    p.setClipPath(path);
    p.fillRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.4), QColor(255, 255, 255, glow ? 90 : 70));
    p.restore();
}

void drawReleased(QPainter& p, const Cell& cell)
{
    const QPainterPath body = paint::rounded(kReleasedBody, 6);
    QLinearGradient g(kReleasedBody.topLeft(), kReleasedBody.bottomRight());
    g.setColorAt(0, QColor(192, 214, 252));
    g.setColorAt(0.45, QColor(118, 150, 226));
    g.setColorAt(1, QColor(44, 70, 166));
    p.fillPath(body, g);
    // Light from the top left: a bright lip there, a shadow at the bottom right.
    paint::bevel(p, body, QColor(255, 255, 255, 210), QColor(10, 20, 80, 200), 1.6);
    paint::outline(p, body, kRim, 0.9);
    drawSymbol(p, cell.symbol, kReleasedBody.center() + QPointF(0, -0.5), QColor(cell.colour), false);
}

void drawPressed(QPainter& p, const Cell& cell)
{
    const QPainterPath body = paint::rounded(kPressedBody, 6);
    QLinearGradient g(kPressedBody.topLeft(), kPressedBody.bottomRight());
    g.setColorAt(0, QColor(26, 42, 124));
    g.setColorAt(0.6, QColor(58, 86, 184));
    g.setColorAt(1, QColor(104, 134, 216));
    p.fillPath(body, g);
    // Sunken: shadow at the top left, light caught at the bottom right.
    paint::bevel(p, body, QColor(0, 0, 40, 230), QColor(190, 214, 255, 200), 1.6);
    paint::outline(p, body, kRim, 0.9);
    // The symbol sits at (13.5, 19.5) here and at (17, 20.5) when released. Measured against its
    // body, it moves 0.5 right and 1 down when pressed.
    drawSymbol(p, cell.symbol, kPressedBody.center() + QPointF(0.5, 0.5), QColor(cell.colour), true);
}

}  // namespace

QImage drawStrip(qreal scale)
{
    QImage img = paint::canvas(QSize(kCells * kCellWidth, kCellHeight), scale, QImage::Format_RGB32);
    img.fill(kGround);
    QPainter p;
    paint::begin(p, img);
    for (int n = 0; n < kCells; ++n) {
        p.save();
        p.translate(n * kCellWidth, 0);
        // The clip rectangle is read in the translated coordinates, so translate comes first. A
        // released body ends exactly at the cell's right edge, and the clip keeps its edge drawing
        // out of the next cell.
        p.setClipRect(0, 0, kCellWidth, kCellHeight);
        const Cell& cell = kCellTable[static_cast<size_t>(n)];
        if (cell.pressed)
            drawPressed(p, cell);
        else
            drawReleased(p, cell);
        p.restore();
    }
    p.end();
    return img;
}
