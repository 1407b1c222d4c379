#include "Artwork.h"

#include "Fonts.h"
#include "Paint.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>
#include <numbers>

// Window coordinates throughout: the artwork is drawn unscaled at the window's top-left
// corner. A QRectF(x, y, w, h) covers the pixels x..x+w-1 and y..y+h-1.

namespace {

using paint::rounded;

const QColor kOutline(6, 10, 44);
const QColor kFrame(62, 90, 170);  // the body's frame
const QColor kFrameLight(150, 180, 240);
const QColor kFrameShade(22, 34, 92);
const QColor kTransportBox(2, 2, 130);  // exactly under the transport box
const QColor kColumn(2, 2, 84);         // under the volume and balance controls
const QColor kPanel(9, 16, 66);         // the display panel's ground
const QColor kSteelTop(226, 234, 250);  // light boxes
const QColor kSteelBottom(150, 168, 210);

constexpr QRectF kTitleBar(17, 14, 320, 55);        // x 17..336, y 14..68
constexpr QRectF kBody(17, 76, 320, 248);           // x 17..336, y 76..323
constexpr QRectF kTube(354, 6, 24, 295);            // x 354..377, y 6..300
constexpr QRectF kSideBox(341, 125, 55, 86);        // x 341..395, y 125..210
constexpr int kVisibleRight = 386;                  // the window's width: columns from here are cut
constexpr QRectF kTransportWell(21, 80, 103, 62);   // x 21..123, y 80..141
constexpr QRectF kColumnWell(21, 145, 103, 172);    // x 21..123, y 145..316
constexpr QRectF kPanelWell(126, 80, 207, 237);     // x 126..332, y 80..316
constexpr QRectF kReadoutStrip(126, 276, 170, 41);  // x 126..295, y 276..316
constexpr QRectF kPauseBox(296, 272, 38, 47);       // x 296..333, y 272..318

void raisedMetal(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& mid, const QColor& bottom)
{
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(0.45, mid);
    g.setColorAt(1, bottom);
    p.fillPath(path, g);
    paint::bevel(p, path, QColor(255, 255, 255, 120), QColor(0, 0, 30, 120), 2.0);
    paint::outline(p, path, kOutline);
}

// A recessed well: dark rim at the top left, a light lip at the bottom right.
void well(QPainter& p, const QRectF& r, qreal radius, const QBrush& fill)
{
    const QPainterPath path = rounded(r, radius);
    p.fillPath(path, fill);
    paint::bevel(p, path, QColor(0, 0, 20, 200), QColor(170, 200, 255, 150), 1.5);
}

void drawTube(QPainter& p)
{
    const QPainterPath tube = rounded(kTube, 11.5);
    // A glass tube lit from inside: blue glass at the sides, a white-hot cyan core.
    QLinearGradient g(kTube.topLeft(), kTube.topRight());
    g.setColorAt(0.00, QColor(10, 34, 104));
    g.setColorAt(0.14, QColor(28, 110, 214));
    g.setColorAt(0.34, QColor(90, 214, 255));
    g.setColorAt(0.46, QColor(226, 255, 255));
    g.setColorAt(0.54, QColor(236, 255, 255));
    g.setColorAt(0.68, QColor(80, 200, 250));
    g.setColorAt(0.88, QColor(24, 92, 196));
    g.setColorAt(1.00, QColor(10, 30, 96));
    p.fillPath(tube, g);

    p.save();
    p.setClipPath(tube);
    // Brighter knots of light along the core, between the clamps.
    for (int y : {60, 88, 170, 240, 274}) {
        QRadialGradient knot(QPointF(kTube.center().x(), y), 13);
        knot.setColorAt(0, QColor(255, 255, 255, 150));
        knot.setColorAt(0.5, QColor(170, 250, 255, 60));
        knot.setColorAt(1, QColor(120, 230, 255, 0));
        p.fillRect(QRectF(kTube.left(), y - 14, kTube.width(), 28), knot);
    }
    // Glass reflections along the left side and a faint one on the right.
    p.fillRect(QRectF(kTube.left() + 4, kTube.top() + 8, 2, kTube.height() - 16), QColor(255, 255, 255, 80));
    p.fillRect(QRectF(kTube.right() - 6, kTube.top() + 10, 1, kTube.height() - 20), QColor(255, 255, 255, 40));
    p.restore();
    paint::outline(p, tube, kOutline);

    // Metal clamps where the tube is held.
    for (int y : {16, 36, 112, 222, 258, 288}) {
        const QRectF band(kTube.left() - 1, y - 3, kTube.width() + 2, 6);
        raisedMetal(p, rounded(band, 2), QColor(200, 215, 245), kFrame, kFrameShade);
    }
}

void drawConnectors(QPainter& p)
{
    // Arms from the title bar and from the body to the tube, and a bracket to the side box.
    const std::array arms{QRectF(326, 27, 36, 20), QRectF(326, 244, 36, 30), QRectF(326, 152, 22, 34)};
    for (const QRectF& r : arms) {
        const QPainterPath path = rounded(r, 4);
        raisedMetal(p, path, QColor(120, 150, 220), kFrame, kFrameShade);
        // A groove along the arm.
        p.fillRect(QRectF(r.left() + 3, r.center().y() - 1, r.width() - 6, 1), QColor(10, 20, 70, 160));
        p.fillRect(QRectF(r.left() + 3, r.center().y(), r.width() - 6, 1), QColor(200, 220, 255, 90));
    }
}

void drawTitleBar(QPainter& p)
{
    const QPainterPath bar = rounded(kTitleBar, 15);
    raisedMetal(p, bar, QColor(128, 158, 228), kFrame, QColor(36, 56, 132));

    // The light middle under the drag strip.
    const QRectF inner(23, 20, 308, 43);
    const QPainterPath middle = rounded(inner, 10);
    QLinearGradient g(inner.topLeft(), inner.bottomLeft());
    g.setColorAt(0.0, QColor(244, 248, 255));
    g.setColorAt(0.5, QColor(206, 220, 246));
    g.setColorAt(0.52, QColor(190, 206, 238));
    g.setColorAt(1.0, QColor(150, 172, 222));
    p.fillPath(middle, g);
    paint::bevel(p, middle, QColor(30, 46, 110, 200), QColor(255, 255, 255, 200), 1.5);

    // Name plate on the left, engraved.
    QFont f = fonts::sans(19, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 2.5);
    p.setFont(f);
    const QRectF name(30, 22, 140, 38);
    p.setPen(QColor(255, 255, 255, 220));
    p.drawText(name.translated(0, 1), Qt::AlignCenter, "CORVANTA");
    p.setPen(QColor(34, 54, 128));
    p.drawText(name, Qt::AlignCenter, "CORVANTA");

    // A round socket behind the window icon (at 176, 24, 32 x 32).
    const QRectF socket(172.5, 20.5, 39, 39);
    QRadialGradient sg(socket.center() - QPointF(3, 4), 22);
    sg.setColorAt(0, QColor(250, 252, 255));
    sg.setColorAt(1, QColor(170, 188, 228));
    QPainterPath ring;
    ring.addEllipse(socket);
    p.fillPath(ring, sg);
    paint::bevel(p, ring, QColor(40, 60, 130, 190), QColor(255, 255, 255, 230), 1.5);

    // Grip grooves on the right: the part that drags the window.
    for (int i = 0; i < 4; ++i) {
        const qreal y = 30.5 + i * 6;
        const QRectF groove(222, y, 98, 2);
        p.fillPath(rounded(groove, 1), QColor(60, 80, 150, 170));
        p.fillPath(rounded(groove.translated(0, 1.5), 1), QColor(255, 255, 255, 200));
    }
}

void drawBody(QPainter& p)
{
    const QPainterPath body = rounded(kBody, 14);
    raisedMetal(p, body, QColor(118, 148, 222), kFrame, QColor(40, 60, 140));
    // The field between the wells.
    const QRectF field(20, 79, 314, 240);
    p.fillPath(rounded(field, 6), QColor(34, 52, 124));
}

void drawTransportWell(QPainter& p)
{
    well(p, kTransportWell, 5, QColor(14, 20, 92));
    // Engraved names of the three buttons above them (zones of 31, 30 and 29 columns).
    p.setFont(fonts::sans(9, true));
    const struct {
        qreal left, width;
        const char* name;
    } kNames[] = {{27, 31, "OPEN"}, {58, 30, "PLAY"}, {88, 29, "STOP"}};
    for (const auto& n : kNames) {
        const QRectF r(n.left, 83, n.width, 12);
        p.setPen(QColor(0, 0, 30));
        p.drawText(r.translated(0, 1), Qt::AlignCenter, n.name);
        p.setPen(QColor(150, 200, 255));
        p.drawText(r, Qt::AlignCenter, n.name);
    }
    // The box under the transport box (27, 96, 90 x 40) and its rim.
    const QRectF box(27, 96, 90, 40);
    p.fillRect(box.adjusted(-2, -2, 2, 2), QColor(0, 0, 40));
    p.fillRect(box.adjusted(-1, -1, 1, 1), QColor(100, 140, 230));
    p.fillRect(box, kTransportBox);
}

void drawColumnWell(QPainter& p)
{
    well(p, kColumnWell, 5, kColumn);
    // Bezels around the volume panel and the balance box.
    for (const QRectF& r : {QRectF(24, 152, 97, 97), QRectF(29, 272, 90, 40)}) {
        p.fillRect(r.adjusted(-2, -2, 2, 2), QColor(30, 50, 140));
        p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(0, 0, 30));
    }
}

// The decorative drawing of the display panel: a faint grid, a glowing trace and a
// spectrum, on a mottled ground.
void drawPanelPicture(QPainter& p, const QRectF& area)
{
    p.save();
    p.setClipRect(area);
    // Grid.
    p.setPen(QPen(QColor(60, 110, 210, 46), 1));
    for (qreal x = area.left() + 6.5; x < area.right(); x += 12)
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    for (qreal y = area.top() + 5.5; y < area.bottom(); y += 12)
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));

    // A soft horizon glow behind the spectrum.
    QRadialGradient halo(QPointF(area.center().x(), area.bottom() - 10), 110);
    halo.setColorAt(0, QColor(40, 120, 255, 90));
    halo.setColorAt(1, QColor(40, 120, 255, 0));
    p.fillRect(area, halo);

    // Spectrum bars with peak caps.
    constexpr int kBars = 24;
    const qreal barWidth = 6;
    const qreal gap = (area.width() - 8 - kBars * barWidth) / (kBars - 1);
    const qreal floor = area.bottom() - 6;
    for (int i = 0; i < kBars; ++i) {
        const double t = static_cast<double>(i) / (kBars - 1);
        const double level = 0.25 + 0.45 * std::exp(-std::pow((t - 0.22) / 0.18, 2))
                             + 0.30 * std::exp(-std::pow((t - 0.62) / 0.22, 2)) + 0.08 * std::sin(i * 2.3);
        const qreal h = std::max(6.0, level * 62);
        const QRectF bar(area.left() + 4 + i * (barWidth + gap), floor - h, barWidth, h);
        QLinearGradient g(bar.topLeft(), QPointF(bar.left(), floor));
        g.setColorAt(0, QColor(150, 250, 255));
        g.setColorAt(0.35, QColor(40, 190, 250));
        g.setColorAt(1, QColor(20, 60, 190));
        p.fillRect(bar, g);
        p.fillRect(QRectF(bar.left(), bar.top(), 1, bar.height()), QColor(255, 255, 255, 60));
        p.fillRect(QRectF(bar.left(), bar.top() - 5, barWidth, 2), QColor(210, 255, 255, 230));
    }
    // Reflection line under the bars.
    p.fillRect(QRectF(area.left() + 2, floor + 1, area.width() - 4, 1), QColor(120, 200, 255, 120));

    // A glowing trace across the upper part.
    QPainterPath trace;
    const qreal mid = area.top() + 30;
    for (int x = 0; x <= static_cast<int>(area.width()); ++x) {
        const double t = x / area.width();
        const double env = std::sin(t * std::numbers::pi);
        const double y = mid - env * (14 * std::sin(t * 19.0) + 6 * std::sin(t * 47.0 + 1.0));
        const QPointF pt(area.left() + x, y);
        if (x == 0)
            trace.moveTo(pt);
        else
            trace.lineTo(pt);
    }
    paint::glowStroke(p, trace, QColor(60, 230, 255), 1.2);
    p.restore();
}

void drawPanelWell(QPainter& p)
{
    const QPainterPath path = rounded(kPanelWell, 5);
    p.save();
    p.setClipPath(path);
    p.drawImage(kPanelWell.topLeft(),
                paint::mottle(kPanelWell.size().toSize(), kPanel, 9, 5, 20250601u, p.device()->devicePixelRatio()));
    // Deepen the top and the bottom a little.
    p.fillRect(kPanelWell, paint::vertical(kPanelWell, QColor(0, 0, 20, 60), QColor(0, 0, 20, 0)));
    p.restore();
    paint::bevel(p, path, QColor(0, 0, 20, 220), QColor(170, 200, 255, 150), 1.5);

    drawPanelPicture(p, QRectF(129, 149, 201, 124));

    // Bezels around the notes icon, the time label row and the title box.
    for (const QRectF& r : {QRectF(130, 84, 33, 33), QRectF(136, 120, 169, 25)}) {
        p.fillRect(r.adjusted(-2, -2, 2, 2), QColor(50, 80, 170));
        p.fillRect(r.adjusted(-1, -1, 1, 1), QColor(0, 0, 20));
    }
    // A soft dark plate under the duration text and the masks icon.
    p.fillPath(rounded(QRectF(166, 82, 148, 31), 4), QColor(0, 0, 20, 110));

    // The readout strip: black, with the knob's groove along its top.
    const QPainterPath strip = rounded(kReadoutStrip, 3);
    p.fillPath(strip, paint::vertical(kReadoutStrip, QColor(10, 12, 22), QColor(0, 0, 0)));
    paint::bevel(p, strip, QColor(0, 0, 0, 220), QColor(120, 160, 240, 140), 1.0);
    const QRectF groove(130, 281, 190, 3);
    p.fillPath(rounded(groove, 1.5), QColor(40, 46, 70));
    p.fillRect(QRectF(groove.left() + 1, groove.bottom(), groove.width() - 2, 1), QColor(90, 110, 160));
    p.fillRect(QRectF(groove.left() + 1, groove.top(), groove.width() - 2, 1), QColor(0, 0, 0));
}

void drawPauseBox(QPainter& p)
{
    const QPainterPath box = rounded(kPauseBox, 4);
    p.fillPath(box, paint::vertical(kPauseBox, kSteelTop, kSteelBottom));
    paint::bevel(p, box, QColor(255, 255, 255, 220), QColor(40, 60, 120, 200), 1.5);
    paint::outline(p, box, kOutline);
    p.fillRect(QRectF(299, 276, 32, 42), QColor(20, 30, 70));
}

void drawSideBox(QPainter& p)
{
    // The box reaches x 395, but the window ends at 386: its visible right edge is drawn as a
    // finished edge at columns 383..385, and what lies beyond is plain and never seen.
    const QPainterPath box = rounded(kSideBox, 7);
    p.fillPath(box, paint::vertical(kSideBox, kSteelTop, kSteelBottom));
    paint::bevel(p, box, QColor(255, 255, 255, 230), QColor(40, 60, 120, 200), 1.5);
    paint::outline(p, box, kOutline);
    const qreal top = kSideBox.top() + 2;
    const qreal h = kSideBox.height() - 4;
    p.fillRect(QRectF(kVisibleRight - 3, top, 1, h), QColor(70, 90, 150));
    p.fillRect(QRectF(kVisibleRight - 2, top - 1, 2, h + 2), kOutline);

    // Sockets for the two buttons (exit at 360, 136 and hide at 360, 176; 17 x 24).
    for (qreal y : {136.0, 176.0}) {
        const QRectF socket(356, y - 4, 25, 32);
        const QPainterPath s = rounded(socket, 4);
        p.fillPath(s, paint::vertical(socket, QColor(40, 60, 120), QColor(90, 120, 190)));
        paint::bevel(p, s, QColor(10, 20, 60, 220), QColor(255, 255, 255, 220), 1.5);
    }
    // Rivets.
    for (QPointF c : {QPointF(348, 133), QPointF(348, 202), QPointF(348, 167.5)}) {
        QRadialGradient rg(c - QPointF(0.8, 0.8), 3);
        rg.setColorAt(0, Qt::white);
        rg.setColorAt(1, QColor(90, 110, 160));
        p.setPen(QPen(QColor(40, 56, 110), 0.8));
        p.setBrush(rg);
        p.drawEllipse(c, 2.4, 2.4);
    }
}

}  // namespace

QImage drawArtwork(qreal scale)
{
    QImage img = paint::canvas(kArtworkSize, scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p;
    paint::begin(p, img);
    drawConnectors(p);
    drawTube(p);
    drawTitleBar(p);
    drawBody(p);
    drawTransportWell(p);
    drawColumnWell(p);
    drawPanelWell(p);
    drawPauseBox(p);
    drawSideBox(p);
    p.end();
    return paint::hardenEdges(img);
}
