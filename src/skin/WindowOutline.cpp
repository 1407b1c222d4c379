#include "skin/WindowOutline.h"

#include "numbers/Numbers.h"
#include "numbers/ScaleUnit.h"

#include <QWidget>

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

void shapeWindow(QWidget& window, const QImage& image, QSizeF sizeTwips, QRgb key)
{
    window.setMask(outlineRegion(image, pixelSize(sizeTwips), key));
}

}  // namespace skin
