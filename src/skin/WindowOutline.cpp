#include "skin/WindowOutline.h"

#include "numbers/Numbers.h"
#include "numbers/ScaleUnit.h"

#include <QWidget>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace skin {
namespace {

struct Run {
    int left;
    int right;  // exclusive
    bool operator==(const Run&) const = default;
};

// The runs of kept pixels of row y, left to right. Pixels beyond the image are kept: only
// the image's own pixels can be of the key colour.
void keptRuns(const QImage& image, int y, int width, QRgb key, std::vector<Run>& runs)
{
    runs.clear();
    const int imageWidth = y < image.height() ? std::min(width, image.width()) : 0;
    if (imageWidth > 0) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb rgbKey = key & 0x00FFFFFF;
        int x = 0;
        while (x < imageWidth) {
            while (x < imageWidth && (line[x] & 0x00FFFFFF) == rgbKey)
                ++x;
            if (x == imageWidth)
                break;
            const int left = x;
            while (x < imageWidth && (line[x] & 0x00FFFFFF) != rgbKey)
                ++x;
            runs.push_back({left, x});
        }
    }
    if (imageWidth < width) {
        if (!runs.empty() && runs.back().right == imageWidth)
            runs.back().right = width;
        else
            runs.push_back({imageWidth, width});
    }
}

}  // namespace

QSize pixelSize(QSizeF twips)
{
    return QSize(static_cast<int>(numbers::toWhole(twips.width() / platform::kTwipsPerPixel)),
                 static_cast<int>(numbers::toWhole(twips.height() / platform::kTwipsPerPixel)));
}

QRegion outlineRegion(const QImage& image, QSize size, QRgb key)
{
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // Bands in y-x order, as QRegion keeps them: rectangles of one band share top and
    // height, and a row whose runs equal the band above it extends that band.
    std::vector<QRect> rects;
    std::vector<Run> runs;
    std::vector<Run> bandRuns;
    size_t bandStart = 0;
    int bandBottom = -2;
    for (int y = 0; y < size.height(); ++y) {
        keptRuns(rgb, y, size.width(), key, runs);
        if (runs.empty())
            continue;
        if (bandBottom == y - 1 && runs == bandRuns) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
        } else {
            bandStart = rects.size();
            for (const Run& r : runs)
                rects.emplace_back(r.left, y, r.right - r.left, 1);
            std::swap(bandRuns, runs);
        }
        bandBottom = y;
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QImage sampledAt(const QImage& image, QSize size, qreal ratio)
{
    const qreal scale = image.devicePixelRatio();
    if (scale == ratio || image.isNull())
        return image;
    const QSize device(qCeil(size.width() * ratio - 1e-6), qCeil(size.height() * ratio - 1e-6));
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // A device pixel whose centre lies past the image's last pixel (the window's last,
    // partly covered one) takes that last pixel.
    const auto source = [ratio, scale](int at, int extent) {
        return std::min(extent - 1, static_cast<int>((at + 0.5) / ratio * scale));
    };
    QImage sampled(device, QImage::Format_RGB32);
    std::vector<int> columns(static_cast<size_t>(device.width()));
    for (int x = 0; x < device.width(); ++x)
        columns[static_cast<size_t>(x)] = source(x, rgb.width());
    for (int y = 0; y < device.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(source(y, rgb.height())));
        auto* to = reinterpret_cast<QRgb*>(sampled.scanLine(y));
        for (int x = 0; x < device.width(); ++x)
            to[x] = from[columns[static_cast<size_t>(x)]];
    }
    return sampled;
}

QRegion deviceOutline(const QImage& image, QSize size, qreal ratio, QRgb key)
{
    const QSize device(qCeil(size.width() * ratio - 1e-6), qCeil(size.height() * ratio - 1e-6));
    return outlineRegion(sampledAt(image, size, ratio), device, key);
}

void shapeWindow(QWidget& window, const QImage& image, QSizeF sizeTwips, QRgb key)
{
    const QSize size = pixelSize(sizeTwips);
    window.setMask(outlineRegion(sampledAt(image, size, 1), size, key));
}

}  // namespace skin
