// The window's texts at scale factors 1.25 to 3: drawn at device pixels as Qt's own text
// is (anti-aliased at the device resolution, not enlarged), at the places the layout gives
// them times the factor; the scrolling title leaves no stray pixel behind at 1.25, shows
// through its cycle the pictures it showed when Qt painted each tick, at three scales, and
// its ticks paint nothing (through the player's paint log) while it stands on the screen
// where its scroll puts it.
#include "E2eMain.h"
#include "Geometry.h"
#include "Player.h"
#include "Screenshot.h"
#include "Wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

using namespace e2e;
namespace g = e2e::geometry;

namespace {

// The "Time" label: window pixels, its caption at the top left in the sans face, 18
// pixels, cyan on an opaque black. (High enough to stay on the screen at 3.)
constexpr QRect kTimeLabel{168, 80, 57, 25};
constexpr QRgb kTimeInk = qRgb(0, 255, 255);
constexpr QRgb kTimeBack = qRgb(0, 0, 0);
// How far a caption may be from Qt's drawing at the device pixel ratio, in mean ink level
// over its inked part: enlarged from logical pixels it was 0.16 to 0.25 away at the
// factors below, rendered at device pixels 0.04 to 0.11.
constexpr double kLikeQt = 0.135;
// The title: "Corvanta" at start, sans bold 13, cyan, on the box's black.
constexpr QRgb kTitleInk = qRgb(0, 255, 255);

QFont sans(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QRect deviceRect(const QRect& logical, double scale)
{
    return {int(std::lround(logical.x() * scale)), int(std::lround(logical.y() * scale)),
            int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale))};
}

// How far a pixel is from `back` towards `ink`: 0 = back, 1 = ink (by the green-blue
// sum, in which the player's cyan inks differ from their backs most).
double inkLevel(QRgb pixel, QRgb back, QRgb ink)
{
    const auto sum = [](QRgb c) { return qGreen(c) + qBlue(c) - qRed(c); };
    const double span = sum(ink) - sum(back);
    return span == 0 ? 0 : std::clamp((sum(pixel) - sum(back)) / span, 0.0, 1.0);
}

// The label's caption as Qt draws it on a device of that pixel ratio.
QImage qtDrawing(const QString& text, const QFont& font, QSize logical, double scale, QRgb back, QRgb ink)
{
    QImage image(deviceRect(QRect(QPoint(), logical), scale).size(), QImage::Format_RGB32);
    image.fill(back);
    image.setDevicePixelRatio(scale);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(QColor(ink));
    p.drawText(QRect(QPoint(), logical), Qt::AlignLeft | Qt::AlignTop, text);
    p.end();
    image.setDevicePixelRatio(1);
    return image;
}

struct Match {
    QPoint offset;          // of the best place, from where the layout puts the label
    double meanDifference;  // of the ink level there, over the reference's inked pixels
};

// The inked part of `image` and a margin of `margin` pixels round it.
QRect inkedBounds(const QImage& image, QRgb back, QRgb ink, int margin)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inkLevel(image.pixel(x, y), back, ink) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds.adjusted(-margin, -margin, margin, margin).intersected(image.rect());
}

// The place near `at` where `reference` agrees best with the screenshot, by ink level,
// over the reference's inked part and a margin round it (other texts may come close).
Match bestMatch(const QImage& shot, QPoint at, const QImage& drawing, QRgb back, QRgb ink)
{
    const QRect inked = inkedBounds(drawing, back, ink, 2);
    const QImage reference = drawing.copy(inked);
    at += inked.topLeft();
    Match best{{}, 1e9};
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            double difference = 0;
            int inked = 0;
            for (int y = 0; y < reference.height(); ++y) {
                for (int x = 0; x < reference.width(); ++x) {
                    const double want = inkLevel(reference.pixel(x, y), back, ink);
                    const QPoint p = at + QPoint(x + dx, y + dy);
                    const double got = shot.rect().contains(p) ? inkLevel(shot.pixel(p), back, ink) : 0;
                    if (want == 0 && got == 0)
                        continue;
                    difference += std::abs(want - got);
                    ++inked;
                }
            }
            const double mean = inked ? difference / inked : 1e9;
            if (mean < best.meanDifference)
                best = {{dx, dy}, mean};
        }
    }
    return best;
}

int partlyInked(const QImage& shot, const QRect& area, QRgb back, QRgb ink)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double level = inkLevel(shot.pixel(x, y), back, ink);
            n += level > 0.15 && level < 0.85;
        }
    }
    return n;
}

// The columns of `area` that hold ink of the title, as [first, last]; first > last for none.
std::pair<int, int> inkedColumns(const QImage& shot, const QRect& area)
{
    int first = area.right() + 1, last = area.left() - 1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (inkLevel(shot.pixel(x, y), qRgb(0, 0, 0), kTitleInk) > 0.1) {
                first = std::min(first, x);
                last = std::max(last, x);
                break;
            }
        }
    }
    return {first, last};
}

struct Paint {
    QString window, widget;
    QRect bounds;
    qint64 area = 0;
};

QList<Paint> paintsIn(const QString& path)
{
    QList<Paint> paints;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return paints;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 8)
            continue;
        paints.push_back({QString::fromUtf8(f[1]), QString::fromUtf8(f[2]),
                          QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()), f[7].toLongLong()});
    }
    return paints;
}

// The title's place in its box: 56 pixels in at first, then 50 twips (15 to the pixel)
// further left each tick; once wholly out at the left it comes back at the box's right edge
// (2505 twips). Its pixel is the twips' nearest. Whether some offset of the ink inside the
// caption makes every place in `inkLefts` (first ink columns from the box's inner left) one of
// those pixels.
bool titleRuleFits(const QSet<int>& inkLefts, int captionWidth)
{
    QSet<int> pixels;
    for (const int start : {56 * 15, 2505})
        for (int twips = start; twips >= -captionWidth * 15; twips -= 50)
            pixels.insert(int(std::lround(twips / 15.0)));
    for (int ink = 0; ink <= 6; ++ink) {
        if (std::all_of(inkLefts.begin(), inkLefts.end(), [&](int left) { return pixels.contains(left - ink); }))
            return true;
    }
    return false;
}

// Shots of the title box at device pixel ratio 1, where the caption stands wholly inside:
// the first one gives the caption's picture; in each, the caption must be that picture
// exactly, and every other pixel of the box its black.
struct TitleShots {
    QImage caption;    // the first whole caption seen, from its first inked column
    QSet<int> places;  // first inked columns seen, from the box's inner left
    QStringList problems;

    void look(const QImage& shot)
    {
        const QRect box = g::kTitleArea;
        const auto [first, last] = inkedColumns(shot, box);
        if (first > last || first <= box.left() || last >= box.right())
            return;  // no caption, or cut by an edge of the box
        const QRect inked(first, box.top(), last - first + 1, box.height());
        if (caption.isNull())
            caption = shot.copy(inked);
        if (shot.copy(inked) != caption) {
            keep(shot.copy(box), QStringLiteral("title-differs"));
            problems << QStringLiteral("the caption at column %1 differs from the first seen").arg(first);
        }
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!inked.contains(x, y) && shot.pixel(x, y) != qRgb(0, 0, 0)) {
                    keep(shot.copy(box), QStringLiteral("title-stray"));
                    problems << QStringLiteral("a stray pixel at %1,%2 beside the caption").arg(x).arg(y);
                    return;
                }
            }
        }
        places.insert(first - box.left());
    }

    QString placesText() const
    {
        QList<int> sorted(places.begin(), places.end());
        std::sort(sorted.begin(), sorted.end());
        QStringList texts;
        for (const int p : sorted)
            texts << QString::number(p);
        return texts.join(',');
    }
};
// The title box's pictures through the scroll's cycle: each distinct picture of the whole
// box (its frame too) seen once the title has come back in at the right, so the first pass
// from its place at start is left out. They are kept as one PNG a scale, the pictures one
// under another in the order of their bytes.
struct TitleCycle {
    QRect box;  // the title box on the window, device pixels
    QMap<QByteArray, QImage> pictures;

    explicit TitleCycle(double scale) : box(deviceRect(QRect(136, 120, 169, 25), scale)) {}

    QImage pictureIn(const QImage& shot) const { return shot.copy(box).convertToFormat(QImage::Format_RGB32); }
    // The box alone, straight from the screen: a shot every few ms sees every place.
    QImage grabbed(XDisplay& x, QPoint window) const { return x.grab(box.translated(window)); }
    static QByteArray bytesOf(const QImage& picture)
    {
        return QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
    }

    // Whether the title has come in at the box's right edge: ink in the last inner columns.
    bool cameBack(const QImage& shot) const
    {
        const QRect inner = box.adjusted(2, 2, -2, -2);
        const auto [first, last] = inkedColumns(shot, inner);
        return first <= last && last >= inner.right() - 1 && first > inner.left() + inner.width() / 2;
    }

    QImage stacked() const
    {
        QImage all(box.width(), box.height() * int(pictures.size()), QImage::Format_RGB32);
        QPainter p(&all);
        int y = 0;
        for (const QImage& picture : pictures) {
            p.drawImage(0, y, picture);
            y += box.height();
        }
        return all;
    }

    void unstack(const QImage& all)
    {
        const QImage rgb = all.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y + box.height() <= rgb.height(); y += box.height()) {
            const QImage picture = rgb.copy(0, y, box.width(), box.height());
            pictures.insert(bytesOf(picture), picture);
        }
    }
};

QString cycleFile(double scale)
{
    return QStringLiteral(TITLE_PICTURES "/title-cycle-x%1.png").arg(scale);
}

}  // namespace

class TextE2e : public QObject {
    Q_OBJECT

    XDisplay x_;

private slots:
    // At each factor the "Time" label shows its caption as Qt draws it at that device
    // pixel ratio, where the layout puts it times the factor: glyph edges carry
    // intermediate levels at device pixels, rather than logical pixels enlarged (uniform
    // 2 x 2 blocks at 2, uneven 1- and 2-pixel runs at 1.5).
    void textsAtDevicePixels_data()
    {
        QTest::addColumn<double>("scale");
        for (const double scale : {1.25, 1.5, 2.0, 3.0})
            QTest::newRow(qPrintable(QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale))) << scale;
    }
    void textsAtDevicePixels()
    {
        QFETCH(double, scale);
        Player player(x_, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}, scale);
        QVERIFY(player.start());
        const QRect label = deviceRect(kTimeLabel, scale);
        QImage shot;
        // Mapped before painted: wait for the caption's ink on the label's back.
        QVERIFY2(waitUntil(
                     [&] {
                         shot = player.shot();
                         return partlyInked(shot, label, kTimeBack, kTimeInk) > 0;
                     },
                     10000, 100),
                 "the Time label shows no caption");
        const QImage reference =
            qtDrawing(QStringLiteral("Time"), sans(18, false), kTimeLabel.size(), scale, kTimeBack, kTimeInk);
        const Match match = bestMatch(shot, label.topLeft(), reference, kTimeBack, kTimeInk);
        qInfo("mean difference from Qt's drawing %.3f at (%d, %d)", match.meanDifference, match.offset.x(),
              match.offset.y());
        if (match.meanDifference > kLikeQt) {
            keep(shot.copy(label), QStringLiteral("time-x%1").arg(scale));
            keep(reference, QStringLiteral("time-x%1-expected").arg(scale));
        }
        QVERIFY2(match.meanDifference <= kLikeQt,
                 qPrintable(QStringLiteral("the caption differs from Qt's drawing at device pixels by %1 on average")
                                .arg(match.meanDifference)));
        QVERIFY2(std::abs(match.offset.x()) <= 1 && std::abs(match.offset.y()) <= 1,
                 qPrintable(QStringLiteral("the caption stands (%1, %2) device pixels off its place")
                                .arg(match.offset.x())
                                .arg(match.offset.y())));
    }

    // At 1.25 the title scrolls through its box by 3 or 4 pixels a tick (at 1.5 by 4 or 5,
    // over the box's picture drawn down from the pictures of scale 1.5 or at their own
    // pixels); the screen must show nothing of it but where it is now. Once the title has
    // left at the left and come back in at the right, every shot's title ink spans no more
    // columns than the title.
    void titleLeavesNoStrayPixels_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("QT_SCALE_FACTOR=1.25") << 1.25;
        QTest::newRow("QT_SCALE_FACTOR=1.5") << 1.5;
    }
    void titleLeavesNoStrayPixels()
    {
        QFETCH(double, scale);
        Player player(x_, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}, scale);
        QVERIFY(player.start());
        const QRect box = deviceRect(g::kTitleArea, scale).adjusted(1, 1, -1, -1);
        const int titleWidth = int(std::ceil(QFontMetrics(sans(13, true)).horizontalAdvance("Corvanta") * scale));
        const auto spread = [&](const QImage& shot) {
            const auto [first, last] = inkedColumns(shot, box);
            return first > last ? 0 : last - first + 1;
        };
        // A full cycle: the title is seen near the left edge, then back near the right.
        bool seenLeft = false, seenBack = false;
        QImage shot;
        QVERIFY2(waitUntil(
                     [&] {
                         shot = player.shot();
                         const auto [first, last] = inkedColumns(shot, box);
                         if (first <= last && first <= box.left() + 2)
                             seenLeft = true;
                         else if (seenLeft && first <= last && last >= box.right() - 2)
                             seenBack = true;
                         return seenBack;
                     },
                     30000, 50),
                 "the title did not scroll out at the left and back in at the right");
        for (int i = 0; i < 8; ++i) {
            shot = player.shot();
            if (spread(shot) > titleWidth + 2)
                keep(shot.copy(box), QStringLiteral("title-x%1").arg(scale));
            QVERIFY2(spread(shot) <= titleWidth + 2,
                     qPrintable(QStringLiteral("title ink spreads over %1 columns; the title is %2 wide")
                                    .arg(spread(shot))
                                    .arg(titleWidth)));
        }
    }

    // The title box shows, at every place of the title's cycle, the picture it showed when
    // Qt painted each tick (grabbed from that build, at three scales): shot after shot, each
    // picture is one of those, until every one of them has been seen. With
    // CORVANTA_TITLE_PICTURES_FROM=BINARY the pictures are grabbed from that build instead
    // and written in place of the references.
    void titleCycleShowsTheSamePictures_data()
    {
        QTest::addColumn<double>("scale");
        for (const double scale : {1.0, 1.25, 2.0})
            QTest::newRow(qPrintable(QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale))) << scale;
    }
    void titleCycleShowsTheSamePictures()
    {
        QFETCH(double, scale);
        const QString from = qEnvironmentVariable("CORVANTA_TITLE_PICTURES_FROM");
        Player player(x_, {QStringLiteral("QT_SCALE_FACTOR=%1").arg(scale)}, scale);
        if (!from.isEmpty())
            player.setProgram(from);
        QVERIFY(player.start());
        TitleCycle expected(scale), seen(scale);
        if (from.isEmpty()) {
            expected.unstack(QImage(cycleFile(scale)));
            QVERIFY2(expected.pictures.size() > 20, qPrintable("no pictures in " + cycleFile(scale)));
        }
        QVERIFY2(waitUntil([&] { return seen.cameBack(player.shot()); }, 15000, 5),
                 "the title did not come back in at the right");
        // A round is about 4 s; the build grabbed from is watched for three.
        QElapsedTimer watched;
        watched.start();
        QStringList strangers;
        const QPoint origin = player.origin();
        waitUntil(
            [&] {
                const QImage picture = seen.grabbed(x_, origin);
                const QByteArray bytes = TitleCycle::bytesOf(picture);
                if (!from.isEmpty() || expected.pictures.contains(bytes))
                    seen.pictures.insert(bytes, picture);
                else if (strangers.size() < 3) {
                    keep(picture, QStringLiteral("title-cycle-x%1-unexpected").arg(scale));
                    strangers << QStringLiteral("a picture of the box not in the cycle");
                }
                return from.isEmpty() ? seen.pictures.size() == expected.pictures.size() : watched.elapsed() > 12500;
            },
            20000, 2);
        if (!from.isEmpty()) {
            QVERIFY(seen.stacked().save(cycleFile(scale)));
            qInfo("%d pictures written to %s", int(seen.pictures.size()), qPrintable(cycleFile(scale)));
            return;
        }
        qInfo("%d of the %d pictures of the cycle seen", int(seen.pictures.size()), int(expected.pictures.size()));
        QVERIFY2(strangers.isEmpty(), qPrintable(strangers.join("; ")));
        if (seen.pictures.size() != expected.pictures.size()) {
            for (auto it = expected.pictures.begin(); it != expected.pictures.end(); ++it)
                if (!seen.pictures.contains(it.key()))
                    keep(it.value(), QStringLiteral("title-cycle-x%1-missing").arg(scale));
        }
        QCOMPARE(seen.pictures.size(), expected.pictures.size());
    }

    // Left alone, the window paints its first frame (the whole window, once) and then
    // nothing for the title's ticks: the X server moves the caption, and Qt paints it again
    // only when the window is exposed (once after it is mapped). Meanwhile, through more
    // than a round (80 ticks), on the screen the caption stands whole and alike wherever it
    // is, on a clean box, at a place the scroll rule gives.
    void titleTicksPaintNothing()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath("paints.log");
        Player player(x_, {"CORVANTA_PAINT_LOG=" + log});
        QVERIFY(player.start());
        const QRect titleBox(136, 120, 169, 25);
        const QRect textBox = g::kElapsedReadout;
        const QFontMetrics metrics(sans(13, true));
        const QSize caption(metrics.horizontalAdvance("Corvanta"), metrics.height());
        // 80 ticks of the title (more than a round: the title leaves at the left and comes
        // back at the right); the screen looked at meanwhile.
        TitleShots shots;
        QElapsedTimer clock;
        clock.start();
        waitUntil(
            [&] {
                shots.look(player.shot());
                return clock.elapsed() > 80 * 60;
            },
            30000, 20);
        const QList<Paint> paints = paintsIn(log);
        int whole = 0, elsewhere = 0, titles = 0, behind = 0;
        for (const Paint& p : paints) {
            if (p.window != "Form1")
                continue;  // the tray icon's own window
            if (p.widget == "Form1" && p.bounds == QRect(QPoint(), g::kWindow))
                ++whole;
            // The first frame paints the title once; the ticks come after it.
            titles += p.widget == "lb";
            if (titles < 2)
                continue;
            // The text box's field is made right after the first frame and painted once.
            const bool field = textBox.contains(p.bounds);
            if (!field && !titleBox.contains(p.bounds)) {
                ++elsewhere;
                qWarning("painted outside the title box: %s at %d,%d %dx%d", qPrintable(p.widget), p.bounds.x(),
                         p.bounds.y(), p.bounds.width(), p.bounds.height());
            } else if (!field && p.widget != "lb") {
                ++behind;
                qWarning("painted in the title box: %s at %d,%d %dx%d", qPrintable(p.widget), p.bounds.x(),
                         p.bounds.y(), p.bounds.width(), p.bounds.height());
            }
        }
        QCOMPARE(whole, 1);
        QCOMPARE(elsewhere, 0);
        QCOMPARE(behind, 0);
        qInfo("the title painted %d times", titles);
        QVERIFY2(titles <= 2, qPrintable(QStringLiteral("the title painted %1 times in 80 ticks").arg(titles)));
        QVERIFY2(shots.problems.isEmpty(), qPrintable(shots.problems.join("; ")));
        qInfo("the caption seen whole at %d places: %s", int(shots.places.size()), qPrintable(shots.placesText()));
        QVERIFY2(shots.places.size() >= 5, "the caption was seen whole at fewer than 5 places");
        // The places, but for where the ink starts inside the caption, are places of the rule.
        QVERIFY2(titleRuleFits(shots.places, caption.width()),
                 qPrintable(QStringLiteral("the caption's places %1 are no scroll positions of the title")
                                .arg(shots.placesText())));
    }
};

E2E_MAIN(TextE2e)
#include "tst_text_e2e.moc"
