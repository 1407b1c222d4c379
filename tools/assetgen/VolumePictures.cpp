#include "VolumePictures.h"

#include "Paint.h"

#include <QColor>
#include <array>
#include <cmath>

namespace {

struct Bar {
    int top;     // first bright row
    int bottom;  // last bright row (bar 7 is cut by the picture's bottom edge)
    int length;  // bright columns from x = 4
};

// Bars 1 (top) to 7 (bottom).
constexpr std::array<Bar, 7> kBars{{
    {6, 10, 49},
    {16, 20, 40},
    {26, 30, 33},
    {37, 41, 25},
    {47, 51, 14},
    {57, 61, 7},
    {68, 70, 3},
}};

constexpr int kLeft = 4;
const QColor kBackground(5, 0, 0);
const QColor kLit(132, 230, 229);
const QColor kLitTop(176, 246, 245);
const QColor kLitBottom(104, 204, 204);
const QColor kRim(40, 128, 132);         // darker cyan: left end and top edge of a lit bar
const QColor kUnlitOutline(18, 72, 78);  // pictures 2 and 3
const QColor kFaintOutline(12, 40, 44);  // the few outlines kept in pictures 5 to 7
const QColor kFaintGrey(58, 56, 56);     // top row and left column of pictures 1 to 3

// Pixels x0..x1, y0..y1 of the picture: at a larger scale every device pixel whose centre
// lies over them.
void fill(QImage& img, int x0, int y0, int x1, int y1, const QColor& c)
{
    const qreal s = img.devicePixelRatio();
    const auto device = [s](int v) { return static_cast<int>(std::lround(v * s)); };
    for (int y = std::max(0, device(y0)); y < std::min(img.height(), device(y1 + 1)); ++y)
        for (int x = std::max(0, device(x0)); x < std::min(img.width(), device(x1 + 1)); ++x)
            img.setPixel(x, y, c.rgb());
}

void litBar(QImage& img, const Bar& b)
{
    const int right = kLeft + b.length - 1;
    for (int y = b.top; y <= b.bottom; ++y) {
        const QColor& c = y == b.top ? kLitTop : y == b.bottom && b.bottom - b.top == 4 ? kLitBottom : kLit;
        fill(img, kLeft, y, right, y, c);
    }
    fill(img, kLeft - 1, b.top - 1, right, b.top - 1, kRim);
    fill(img, kLeft - 1, b.top, kLeft - 1, b.bottom, kRim);
}

void outlinedBar(QImage& img, const Bar& b, const QColor& c)
{
    const int right = kLeft + b.length - 1;
    fill(img, kLeft - 1, b.top - 1, right, b.top - 1, c);
    fill(img, kLeft - 1, b.bottom + 1, right, b.bottom + 1, c);
    fill(img, kLeft - 1, b.top, kLeft - 1, b.bottom, c);
    fill(img, right, b.top, right, b.bottom, c);
}

// Which unlit bars picture n still outlines faintly: bar 4 in 5..7, bar 5 in 6, bar 6 in 7.
bool faintlyOutlined(int picture, int bar)
{
    return (bar == 4 && picture >= 5) || (bar == 5 && picture == 6) || (bar == 6 && picture == 7);
}

}  // namespace

QImage drawVolumePicture(int n, qreal scale)
{
    QImage img = paint::canvas(QSize(53, 71), scale, QImage::Format_RGB32);
    img.fill(kBackground);
    if (n <= 3) {
        fill(img, 0, 0, 52, 0, kFaintGrey);
        fill(img, 0, 0, 0, 70, kFaintGrey);
    }
    for (int bar = 1; bar <= 7; ++bar) {
        const Bar& b = kBars[static_cast<size_t>(bar - 1)];
        if (bar >= n)
            litBar(img, b);
        else if (n <= 3)
            outlinedBar(img, b, kUnlitOutline);
        else if (faintlyOutlined(n, bar))
            outlinedBar(img, b, kFaintOutline);
    }
    return img;
}
