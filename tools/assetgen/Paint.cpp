/*
 * Provides the shared drawing helpers: paths and gradients, strokes clipped to a shape, a noise
 * texture and the handling of scaled images. canvas() sets the size rule that mottle() also
 * follows, and begin() starts an antialiased painter on such an image. After painting,
 * hardenEdges() reduces alpha to two values, and followOutline() can then align a scaled picture's
 * transparency with its base. Opacity is decided at alpha 128 throughout. The stroke helpers save
 * and restore the painter, so the caller's pen, brush and clip survive.
 */
#include "Paint.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace paint {

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QLinearGradient vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    // Beyond r the gradient goes on in its end colours, Qt's default spread.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QLinearGradient horizontal(const QRectF& r, const QColor& left, const QColor& right)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, left);
    g.setColorAt(1, right);
    return g;
}

namespace {

// The part of r above and left of the two 45-degree lines that meet the top-right and
// bottom-left corners.
QPolygonF topLeftHalf(const QRectF& r)
{
    // Half the shorter side is where the 45-degree lines from the corners reach the middle. For a
    // 20 x 10 rectangle at the origin m is 5, and the inner edge runs through (20, 0), (15, 5),
    // (5, 5) and (0, 10).
    const qreal m = std::min(r.width(), r.height()) / 2;
    const qreal pad = 4;  // reaches past antialiased edges
    return QPolygonF({QPointF(r.left() - pad, r.top() - pad), QPointF(r.right() + pad, r.top() - pad),
                      QPointF(r.right() - m, r.top() + m), QPointF(r.left() + m, r.bottom() - m),
                      QPointF(r.left() - pad, r.bottom() + pad)});
}

}  // namespace

void bevel(QPainter& p, const QPainterPath& path, const QColor& topLeft, const QColor& bottomRight, qreal width)
{
    const QRectF r = path.boundingRect();
    QPainterPath light;
    light.addPolygon(topLeftHalf(r));
    light.closeSubpath();
    QPainterPath everything;
    // The margin of 8 exceeds the 4 by which the light half is padded, so the dark part takes in
    // whatever the light one leaves, edges included.
    everything.addRect(r.adjusted(-8, -8, 8, 8));
    const QPainterPath dark = everything.subtracted(light);

    p.save();
    p.setBrush(Qt::NoBrush);
    for (const auto& [half, colour] : {std::pair{light, topLeft}, std::pair{dark, bottomRight}}) {
        p.save();
        // A stroke is centred on the path, so its outer half falls outside this clip. The pen is
        // therefore twice as wide: for width 2 it is 4, of which 2 show inside.
        p.setClipPath(path.intersected(half));
        p.setPen(QPen(colour, 2 * width));
        p.drawPath(path);
        p.restore();
    }
    p.restore();
}

void outline(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width)
{
    p.save();
    // Clipping to the path hides the stroke's outer half, hence the doubled pen below.
    p.setClipPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2 * width));
    p.drawPath(path);
    p.restore();
}

void glowStroke(QPainter& p, const QPainterPath& path, const QColor& colour, qreal coreWidth)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    // Factors of coreWidth, widest first, so the layers build up towards the middle. A core of 2
    // is surrounded by strokes 14, 9, 5.2 and 3 wide. These alphas replace the one in colour.
    constexpr struct {
        qreal widthFactor;
        int alpha;
    } kLayers[] = {{7.0, 22}, {4.5, 40}, {2.6, 80}, {1.5, 150}};
    for (const auto& layer : kLayers) {
        QColor c = colour;
        c.setAlpha(layer.alpha);
        p.setPen(QPen(c, coreWidth * layer.widthFactor, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(QPen(colour.lighter(160), coreWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

QImage mottle(QSize logical, const QColor& base, int amplitude, int logicalCell, std::uint32_t seed, qreal scale)
{
    // Only the size of this canvas is used, so the texture rounds up exactly as a canvas of the
    // same logical size and scale does.
    const QSize size = canvas(logical, scale, QImage::Format_ARGB32).size();
    const double cell = logicalCell * scale;
    // The grid takes its numbers first, then each pixel takes one in row order. Any change to that
    // order or count gives another texture for the same seed.
    std::mt19937 random(seed);
    auto unit = [&] { return static_cast<double>(random()) / std::mt19937::max() * 2 - 1; };
    // Interpolation also reads the node after the current one, hence the 2 extra. With 10 pixels
    // and cells of 4 there are 4 nodes, and the last pixel, at 9 / 4 = 2.25, uses nodes 2 and 3.
    // The cell size must be above zero.
    const int gw = static_cast<int>(size.width() / cell) + 2;
    const int gh = static_cast<int>(size.height() / cell) + 2;
    std::vector<double> grid(static_cast<size_t>(gw * gh));
    for (double& v : grid)
        v = unit();
    auto at = [&](int gx, int gy) { return grid[static_cast<size_t>(gy * gw + gx)]; };
    // The curve is flat at 0 and 1, so neighbouring cells join without a visible crease.
    auto smooth = [](double t) { return t * t * (3 - 2 * t); };

    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double fx = static_cast<double>(x) / cell;
            const double fy = static_cast<double>(y) / cell;
            const int ix = static_cast<int>(fx);
            const int iy = static_cast<int>(fy);
            const double tx = smooth(fx - ix);
            const double ty = smooth(fy - iy);
            const double top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
            const double bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
            // The weights add up to 1, so n stays within -1 and 1 and d within the amplitude.
            const double n = (top * (1 - ty) + bottom * ty) * 0.75 + unit() * 0.25;
            const int d = static_cast<int>(std::lround(n * amplitude));
            auto channel = [d](int c) { return std::clamp(c + d, 0, 255); };
            // Blue moves half as far again as red and green: d = 10 adds 15 to it. The clamp stops
            // values at 0 and 255 instead of letting them wrap.
            image.setPixel(x, y, qRgb(channel(base.red()), channel(base.green()), channel(base.blue() + d / 2)));
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QImage hardenEdges(const QImage& soft)
{
    // Converting from a premultiplied format divides the alpha back out, so a half-covered red
    // pixel regains its full red before it is made opaque.
    QImage image = soft.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            line[x] = qAlpha(c) >= 128 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : qRgba(0, 0, 0, 0);
        }
    }
    return image;
}

QImage canvas(QSize logical, qreal scale, QImage::Format format)
{
    // Subtracting 1e-9 keeps floating-point error from adding a pixel: 100 * 1.1 comes out just
    // above 110 and would round up to 111. Real fractions still round up, as 19 * 1.5 = 28.5 gives
    // 29. The pixels are left unset for the caller to fill.
    const QSize device(static_cast<int>(std::ceil(logical.width() * scale - 1e-9)),
                       static_cast<int>(std::ceil(logical.height() * scale - 1e-9)));
    QImage image(device, format);
    image.setDevicePixelRatio(scale);
    return image;
}

namespace {

// Whether every pixel of base in the 3 x 3 square around (x, y), inside the picture, has
// `opaque` opacity.
bool allAround(const QImage& base, int x, int y, bool opaque)
{
    // The limits cut the square at the picture's border, so a corner pixel is judged by four
    // pixels and the outside counts neither way. Reading rows as QRgb needs a 32-bit ARGB base.
    for (int j = std::max(0, y - 1); j <= std::min(base.height() - 1, y + 1); ++j) {
        const auto* line = reinterpret_cast<const QRgb*>(base.constScanLine(j));
        for (int i = std::max(0, x - 1); i <= std::min(base.width() - 1, x + 1); ++i) {
            if ((qAlpha(line[i]) >= 128) != opaque)
                return false;
        }
    }
    return true;
}

}  // namespace

QImage followOutline(const QImage& scaledIn, const QImage& baseIn)
{
    const QImage base = baseIn.convertToFormat(QImage::Format_ARGB32);
    QImage scaled = scaledIn.convertToFormat(QImage::Format_ARGB32);
    const qreal scale = scaled.devicePixelRatio();
    for (int y = 0; y < scaled.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        // Truncation finds the base pixel underneath: at scale 1.5, device rows 0 and 1 belong to
        // base row 0, row 2 to 1, and rows 3 and 4 to 2. The minimum keeps the index inside the
        // base.
        const int by = std::min(base.height() - 1, static_cast<int>(y / scale));
        for (int x = 0; x < scaled.width(); ++x) {
            const int bx = std::min(base.width() - 1, static_cast<int>(x / scale));
            const QRgb b = base.pixel(bx, by);
            // Next to the outline both tests fail and the device pixel stays as drawn. In the
            // opaque interior only transparent device pixels are filled, with the base's colour;
            // the others keep their finer detail.
            if (qAlpha(b) < 128 && allAround(base, bx, by, false))
                line[x] = qRgba(0, 0, 0, 0);
            else if (qAlpha(b) >= 128 && qAlpha(line[x]) < 128 && allAround(base, bx, by, true))
                line[x] = b | 0xff000000u;
        }
    }
    return scaled;
}

void begin(QPainter& p, QImage& image)
{
    // Render hints need an active painter, so begin comes first. The image must outlive the
    // painting, and ending it is left to the caller.
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

}  // namespace paint
