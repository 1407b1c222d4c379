/*
 * Composes a picture of the window from the asset files, with the controls drawn at fixed
 * positions over the artwork. drawPreview loads the files into Assets, paints the artwork on the
 * key colour, keeps a copy as a mask, then has drawControls paint over the original. Last, it
 * copies the pixels that the mask shows as covered onto a grey ground. The order of calls in
 * drawControls is the stacking order, so moving one changes what hides what. The fonts must be
 * registered through fonts::load beforehand, or Qt substitutes other faces.
 */
#include "Preview.h"

#include "Fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Stand-ins for the system colours the controls use; the desktop is a plain grey.
const QColor kDesktop(128, 128, 128);    // around the window
const QColor kSysDesktop(58, 110, 165);  // system 1, the background of the transport box
const QColor kSysFrame(0, 0, 0);         // system 6
const QColor kSysMenuText(0, 0, 0);      // system 7
const QColor kSysWindowText(0, 0, 0);    // system 8
const QColor kBorder(0, 0, 0);           // the flat one-pixel border of a picture box
// Marks the pixels cut away from the window. prepareForGif moves opaque pixels off this colour;
// one that matched it would be left out of the preview.
constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr int kMargin = 24;
// Artwork that extends past this size is cut off at the right and bottom.
constexpr QSize kWindow(386, 331);

struct Assets {
    QImage artwork, strip, knob, volume4, radio, notes, masks;
};

enum class Face { Sans, Segments };

// The calls below fill this by position, so the order of the fields matters. face may be left out;
// with Segments, bold has no effect because that font is bold in any case.
struct Text {
    QString caption;
    QColor colour;
    int pixelSize;
    bool bold;
    Qt::Alignment align;
    Face face = Face::Sans;
};

QFont fontOf(const Text& t)
{
    return t.face == Face::Segments ? fonts::segments(t.pixelSize) : fonts::sans(t.pixelSize, t.bold);
}

// A null background leaves whatever is underneath visible.
void label(QPainter& p, const QRect& r, const Text& t, const QColor* background = nullptr)
{
    if (background)
        p.fillRect(r, *background);
    p.setFont(fontOf(t));
    p.setPen(t.colour);
    p.drawText(r, t.align | Qt::AlignTop, t.caption);
}

// A label that sizes itself to its text: left and top stay, width and height follow.
void autoSizedLabel(QPainter& p, QPoint at, const Text& t)
{
    // The box is as wide as the text's advance, so the horizontal alignment has no slack to shift
    // it.
    const QFontMetrics m(fontOf(t));
    label(p, QRect(at, QSize(m.horizontalAdvance(t.caption), m.height())), t);
}

// A picture box with the flat border: returns its drawing area, filled with `background`.
QRect pictureBox(QPainter& p, const QRect& outer, const QColor& background, bool border = true)
{
    const QRect inner = border ? outer.adjusted(1, 1, -1, -1) : outer;
    if (border)
        p.fillRect(outer, kBorder);
    p.fillRect(inner, background);
    return inner;
}

// Draws the 30 x 40 face that starts at column sx of the strip, dx pixels into area. The clip cuts
// what overhangs: a 28 x 38 area loses the last two columns and rows of a face at dx = 0.
void copyFace(QPainter& p, const QRect& area, const QImage& strip, int dx, int sx)
{
    p.save();
    p.setClipRect(area);
    p.drawImage(area.topLeft() + QPoint(dx, 0), strip, QRect(sx, 0, 30, 40));
    p.restore();
}

void commandButton(QPainter& p, const QRect& r, const QColor& face, const Text& t)
{
    p.fillRect(r, QColor(0, 0, 0));
    p.fillRect(r.adjusted(1, 1, -1, -1), face);
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 1), face.lighter(140));
    p.fillRect(QRect(r.left() + 1, r.top() + 1, 1, r.height() - 2), face.lighter(140));
    p.fillRect(QRect(r.left() + 1, r.bottom() - 1, r.width() - 2, 1), face.darker(150));
    // QRect::right() is left + width - 1, the last column inside. For left 88 and width 33 the
    // black border is at 120 and this dark edge at 119.
    p.fillRect(QRect(r.right() - 1, r.top() + 1, 1, r.height() - 2), face.darker(150));
    p.setFont(fontOf(t));
    p.setPen(t.colour);
    // Captions are centred whatever t.align says, so callers can pass {} for it.
    p.drawText(r, Qt::AlignCenter, t.caption);
}

void line(QPainter& p, QPointF from, QPointF to, const QColor& c, int width)
{
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// The volume panel (24, 152, 97 x 97) and its children, in its drawing area's pixels.
void volumePanel(QPainter& p, const Assets& a)
{
    const QRect area = pictureBox(p, QRect(24, 152, 97, 97), kSysFrame);
    p.save();
    // The clip comes before the translation because area is in window pixels. After it the
    // children count from the inner corner (25, 153), so (80, 56) lands on (105, 209). The
    // "Volume" label reaches x 96 and is trimmed at the area's 95 columns.
    p.setClipRect(area);
    p.translate(area.topLeft());
    // Windowless children, bottom of the stacking order first: the volume picture, "-", "+",
    // the lines, the "Volume" label.
    p.drawImage(QPoint(24, 0), a.volume4);
    label(p, QRect(8, 72, 17, 25), {"-", QColor(192, 255, 255), 11, false, Qt::AlignHCenter}, &kSysMenuText);
    label(p, QRect(8, 0, 17, 25), {"+", QColor(192, 255, 255), 11, false, Qt::AlignLeft}, &kSysWindowText);
    line(p, {80, 56}, {80, 8}, QColor(0, 255, 255), 2);
    line(p, {80, 8}, {24, 8}, QColor(128, 255, 255), 2);
    line(p, {16, 24}, {16, 80}, QColor(0, 255, 255), 2);
    label(p, QRect(40, 80, 57, 25), {"Volume", QColor(128, 255, 255), 13, true, Qt::AlignLeft}, &kSysMenuText);
    p.restore();
}

void drawControls(QPainter& p, const Assets& a)
{
    // Windowless controls of the window, bottom of the stacking order first.
    label(p, QRect(184, 288, 17, 25), {"/", QColor(192, 255, 255), 18, false, Qt::AlignHCenter});
    label(p, QRect(200, 291, 41, 21), {"0", QColor(0, 255, 255), 19, true, Qt::AlignHCenter, Face::Segments});
    label(p, QRect(240, 288, 41, 25), {"sec.", QColor(255, 255, 0), 18, false, Qt::AlignHCenter});
    line(p, {24, 248}, {120, 248}, QColor(0, 0, 192), 9);
    line(p, {24, 248}, {120, 248}, QColor(192, 192, 255), 1);
    label(p, QRect(32, 256, 89, 17), {"Balance", QColor(128, 255, 255), 13, true, Qt::AlignHCenter}, &kSysMenuText);
    label(p, QRect(168, 80, 57, 25), {"Time", QColor(0, 255, 255), 18, false, Qt::AlignLeft}, &kSysMenuText);
    p.drawImage(QPoint(280, 80), a.masks);
    autoSizedLabel(p, QPoint(216, 88), {"0:0 min.", QColor(0, 255, 255), 13, true, Qt::AlignHCenter});
    p.drawImage(QPoint(176, 24), a.radio);

    // Windowed controls, bottom first.
    volumePanel(p, a);
    commandButton(p, QRect(88, 208, 33, 24), QColor(192, 255, 255), {"Mute", Qt::black, 11, true, {}});
    {
        const QRect area = pictureBox(p, QRect(144, 288, 41, 26), kSysMenuText);
        label(p, area, {"0", QColor(128, 255, 255), 19, true, Qt::AlignHCenter, Face::Segments});
    }
    {
        const QRect area = pictureBox(p, QRect(136, 120, 169, 25), kSysFrame);
        p.save();
        p.setClipRect(area);
        autoSizedLabel(p, area.topLeft() + QPoint(56, 0),
                       {"Corvanta", QColor(0, 255, 255), 13, true, Qt::AlignHCenter});
        p.restore();
    }
    // The border takes one pixel on each side, so the 21 x 12 box leaves 19 x 10, the size
    // drawKnob produces.
    p.drawImage(pictureBox(p, QRect(128, 277, 21, 12), kSysFrame).topLeft(), a.knob);
    commandButton(p, QRect(360, 176, 17, 24), QColor(0, 192, 192), {"-", Qt::black, 18, false, {}});
    commandButton(p, QRect(360, 136, 17, 24), QColor(0, 192, 192), {"X", Qt::black, 18, false, {}});

    const QRect buttons = pictureBox(p, QRect(27, 96, 90, 40), kSysDesktop, false);
    // Each pair is the offset in the box and the source column in the strip. The third face covers
    // offsets 61 to 90 in a box of 90 columns, so its last column is clipped.
    for (auto [dx, sx] : {std::pair{0, 0}, {31, 61}, {61, 121}})
        copyFace(p, buttons, a.strip, dx, sx);
    copyFace(p, pictureBox(p, QRect(300, 277, 30, 40), kSysMenuText), a.strip, 0, 181);
    const QRect balance = pictureBox(p, QRect(29, 272, 90, 40), kSysMenuText);
    // The last face reads columns 361 to 390, so the strip must be at least 391 pixels wide to
    // fill it.
    for (auto [dx, sx] : {std::pair{0, 241}, {31, 331}, {61, 361}})
        copyFace(p, balance, a.strip, dx, sx);
    const QRect notes = pictureBox(p, QRect(130, 84, 33, 33), kSysMenuText);
    p.save();
    // The area inside the border is 31 x 31, so a 32 x 32 icon loses its last row and column.
    p.setClipRect(notes);
    p.drawImage(notes.topLeft(), a.notes);
    p.restore();
}

// Stops at the first file that fails and names it in error, which must not be null. A format Qt
// has no reader for fails just as a missing file does.
bool load(const QString& dir, Assets& a, QString* error)
{
    const std::pair<QImage*, const char*> files[] = {
        {&a.artwork, "artwork.gif"}, {&a.strip, "strip.bmp"}, {&a.knob, "knob.gif"},  {&a.volume4, "volume4.bmp"},
        {&a.radio, "radio.ico"},     {&a.notes, "notes.ico"}, {&a.masks, "masks.ico"}};
    for (auto [image, name] : files) {
        if (!image->load(dir + "/" + name)) {
            *error = QString("cannot read %1/%2").arg(dir, name);
            return false;
        }
    }
    return true;
}

}  // namespace

QImage drawPreview(const QString& assetDir, QString* error)
{
    Assets a;
    if (!load(assetDir, a, error))
        return {};

    // The window's persistent image: the key colour with the artwork over it.
    QImage window(kWindow, QImage::Format_RGB32);
    window.fill(QColor(kKey));
    QPainter p(&window);
    p.drawImage(0, 0, a.artwork);
    p.end();
    // Must be taken before the controls are drawn: this copy decides which pixels belong to the
    // window, so parts of a control that lie outside the artwork stay hidden.
    const QImage outline = window.copy();

    p.begin(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawControls(p, a);
    p.end();

    // A margin on both sides gives 386 + 48 by 331 + 48, or 434 x 379 pixels.
    QImage out(kWindow + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
    out.fill(kDesktop);
    for (int y = 0; y < kWindow.height(); ++y)
        for (int x = 0; x < kWindow.width(); ++x)
            if (outline.pixel(x, y) != kKey)
                out.setPixel(x + kMargin, y + kMargin, window.pixel(x, y));
    return out;
}
