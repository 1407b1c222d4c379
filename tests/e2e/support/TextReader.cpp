#include "TextReader.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace e2e::text {

namespace {

constexpr int kMargin = 3;         // blank pixels round the drawing that must not be inked
constexpr int kInkTolerance = 60;  // largest channel difference of an inked pixel
constexpr int kFullInk = 192;      // coverage from which a drawn pixel counts as ink

QString sansFamily = QStringLiteral("Liberation Sans");
QString segmentFamily = QStringLiteral("DSEG7 Classic");

QFont fontOf(const Style& s)
{
    QFont font(s.face == Face::SansBold ? sansFamily : segmentFamily);
    font.setPixelSize(s.pixelSize);
    font.setBold(true);
    return font;
}

// The candidate drawn white on black with its margin: grey level = coverage.
QImage drawing(const QString& text, const Style& s)
{
    const QFont font = fontOf(s);
    const QFontMetrics metrics(font);
    const QRect bounds = metrics.boundingRect(text);
    QImage image(bounds.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_Grayscale8);
    image.fill(0);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QPoint(kMargin - bounds.left(), kMargin - bounds.top()), text);
    return image;
}

bool inked(QRgb pixel, QRgb colour)
{
    return std::max({std::abs(qRed(pixel) - qRed(colour)), std::abs(qGreen(pixel) - qGreen(colour)),
                     std::abs(qBlue(pixel) - qBlue(colour))})
           <= kInkTolerance;
}

struct Agreement {
    int agree = 0;
    int total = 0;
    int ink = 0;  // inked pixels of the drawing that were counted
};

// Agreement of the drawing placed at `at` over the pixels of `counted`; pixels of
// `counted` outside the drawing must be blank.
Agreement agreementAt(const QImage& shot, const QRect& counted, const QImage& d, QPoint at, QRgb colour)
{
    const QRect placed(at, d.size());
    Agreement a;
    for (int y = counted.top(); y <= counted.bottom(); ++y) {
        for (int x = counted.left(); x <= counted.right(); ++x) {
            int coverage = 0;
            if (placed.contains(x, y)) {
                coverage = d.constScanLine(y - at.y())[x - at.x()];
                if (coverage != 0 && coverage < kFullInk)
                    continue;  // edge pixels blend with what lies behind
            }
            ++a.total;
            a.ink += coverage != 0;
            a.agree += inked(shot.pixel(x, y), colour) == (coverage != 0);
        }
    }
    return a;
}

int inkOf(const QImage& d)
{
    int ink = 0;
    for (int y = 0; y < d.height(); ++y) {
        for (int x = 0; x < d.width(); ++x)
            ink += d.constScanLine(y)[x] >= kFullInk;
    }
    return ink;
}

}  // namespace

void loadFonts()
{
    for (const char* file : {"LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf", "DSEG7Classic-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(CORVANTA_SOURCE_DIR "/assets/fonts/") + file);
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (names.isEmpty())
            continue;
        (QString(file).startsWith("DSEG") ? segmentFamily : sansFamily) = names.first();
    }
}

double score(const QImage& shot, const QRect& area, const QString& candidate, const Style& style, Fit fit)
{
    const QImage d = drawing(candidate, style);
    const int ink = inkOf(d);
    // Alone: the drawing's inner part (without its margin) lies within the area, and every
    // other pixel of the area must be blank. Part: the drawing may be clipped by the area
    // on the left and right; only the pixels inside the area count, and at least half of
    // its ink (or 200 pixels of it) must show.
    const int minX = fit == Fit::Alone ? area.left() - kMargin : area.left() - d.width() + 1;
    const int maxX = fit == Fit::Alone ? area.right() + kMargin - d.width() + 1 : area.right();
    const int minY = area.top() - kMargin, maxY = area.bottom() + kMargin - d.height() + 1;
    const int minInk = std::min(ink / 2, 200);
    double best = 0;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const QRect placed(QPoint(x, y), d.size());
            const QRect counted = fit == Fit::Alone ? placed.united(area) : placed.intersected(area);
            if (!shot.rect().contains(counted))
                continue;
            const Agreement a = agreementAt(shot, counted, d, {x, y}, style.colour);
            if (a.total == 0 || a.ink < minInk)
                continue;
            best = std::max(best, double(a.agree) / a.total);
        }
    }
    return best;
}

Reading read(const QImage& shot, const QRect& area, const QStringList& candidates, const Style& style)
{
    Reading r;
    for (const QString& c : candidates) {
        const double s = score(shot, area, c, style, Fit::Alone);
        if (s > r.score) {
            r.runnerUp = r.score;
            r.score = s;
            r.text = c;
        } else if (s > r.runnerUp) {
            r.runnerUp = s;
        }
    }
    return r;
}

QStringList numbers(int n)
{
    QStringList list;
    for (int i = 0; i <= n; ++i)
        list << QString::number(i);
    return list;
}

}  // namespace e2e::text
