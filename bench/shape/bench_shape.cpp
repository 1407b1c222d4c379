// Times the outline of the real artwork three ways, in one run:
//   ours       skin::outlineRegion, one pass by runs;
//   per pixel  the rectangle less one QRegion per key pixel (QRegion::subtracted), as
//              the original platform builds it;
//   mask       Qt's own bitmap route, createMaskFromColor + QBitmap + QRegion.
// Prints the median of each and the ratios. Run: bench_shape [artwork file]

#include "skin/WindowOutline.h"

#include <QBitmap>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr QSize kWindow(386, 331);

QRegion perPixel(const QImage& image)
{
    QRegion region(0, 0, kWindow.width(), kWindow.height());
    for (int y = 0; y < kWindow.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kWindow.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (skin::kKeyColor & 0xFFFFFF))
                region = region.subtracted(QRegion(x, y, 1, 1));
    }
    return region;
}

QRegion fromMask(const QImage& image)
{
    return QRegion(QBitmap::fromImage(image.createMaskFromColor(skin::kKeyColor, Qt::MaskInColor)));
}

// Median wall time of `runs` calls, in microseconds. The result of every call goes into
// `sink` so nothing is optimised away.
double medianMicros(int runs, const std::function<QRegion()>& build, QRegion& sink)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        sink = build();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

qint64 area(const QRegion& region)
{
    qint64 n = 0;
    for (const QRect& r : region)
        n += qint64(r.width()) * r.height();
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // QBitmap needs the GUI
    QString file = QStringLiteral(":/artwork.gif");
    if (argc > 1)
        file = QString::fromLocal8Bit(argv[1]);
    else if (!QFile::exists(file))
        file = QStringLiteral(CORVANTA_ARTWORK_FILE);
    const QImage artwork(file);
    if (artwork.isNull()) {
        std::fprintf(stderr, "cannot read the artwork %s\n", qPrintable(file));
        return 1;
    }
    QImage persistent(kWindow, QImage::Format_RGB32);
    persistent.fill(QColor(255, 0, 255));
    {
        QPainter p(&persistent);
        p.drawImage(0, 0, artwork);
    }

    QRegion ours, slow, mask;
    const double tOurs = medianMicros(
        501, [&] { return skin::outlineRegion(persistent, kWindow, skin::kKeyColor); }, ours);
    const double tSlow = medianMicros(
        5, [&] { return perPixel(persistent); }, slow);
    const double tMask = medianMicros(
        501, [&] { return fromMask(persistent); }, mask);

    const bool same = ours.xored(slow).isEmpty() && ours.xored(mask).isEmpty();
    std::printf("artwork %s: %lld of %d pixels kept, %d rectangles, all three equal: %s\n", qPrintable(file),
                area(ours), kWindow.width() * kWindow.height(), ours.rectCount(), same ? "yes" : "NO");
    std::printf("ours (runs)          %10.1f us\n", tOurs);
    std::printf("per-pixel subtract   %10.1f us   %8.1f x ours\n", tSlow, tSlow / tOurs);
    std::printf("Qt bitmap mask       %10.1f us   %8.1f x ours\n", tMask, tMask / tOurs);
    return same ? 0 : 1;
}
