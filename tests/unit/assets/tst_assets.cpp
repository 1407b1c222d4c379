// Checks of the compiled-in skin files: what the player relies on when it loads them.

#include "playback/KnobTrack.h"
#include "player/Layout.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QtTest>
#include <optional>

namespace {

// Reads pictures, icons, a cursor and fonts from the Qt resource system and checks them in two
// ways: small GIF, BMP and ICO readers take facts from the raw bytes that a decoded QImage no
// longer shows, and the decoded pixels are compared with fixed coordinates and colours. Qt Test
// runs a slot once for each row that the slot of the same name ending in _data puts in its table.
// The slots load what they need afresh and share no state, so a single one can be run alone.
constexpr QRgb kKey = qRgb(255, 0, 255);
constexpr QRgb kStripGround = qRgb(2, 2, 130);

// A file that does not open gives an empty array. The size checks in gifFacts, bmpBitsPerPixel and
// iconFacts turn that into nullopt or -1.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Little-endian numbers read byte by byte; the callers check the size first. (Read through
// constData(), GCC 12's -Warray-bounds sees Qt's one-byte shared empty array in sanitizer
// builds and warns.)
quint16 u16(const QByteArray& b, qsizetype at)
{
    // char may be signed, so each byte goes through uchar first; otherwise a byte of 0x80 or more
    // would fill the high bits with ones. Bytes 9D 01 give 0x9D | 0x0100 = 413.
    return static_cast<quint16>(static_cast<uchar>(b[at]) | static_cast<uchar>(b[at + 1]) << 8);
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    // The upper half is widened before the shift, because a quint16 would be promoted to int and a
    // value from 0x8000 up would be shifted into the sign bit.
    return u16(b, at) | static_cast<quint32>(u16(b, at + 2)) << 16;
}

// transparentIndex is optional because 0 is a valid index: the artwork uses it, and it must not
// look the same as having none.
struct GifFacts {
    int globalColours = 0;                // entries of the global colour table, 0 if none
    std::optional<int> transparentIndex;  // from the first image's graphic control block
    bool interlaced = false;
};

// Walks the blocks of a GIF up to its first image.
std::optional<GifFacts> gifFacts(const QByteArray& b)
{
    // The signature and the logical screen descriptor take 13 bytes. "GIF8" matches both GIF87a
    // and GIF89a.
    if (b.size() < 13 || !b.startsWith("GIF8"))
        return std::nullopt;
    GifFacts facts;
    const auto flags = static_cast<uchar>(b[10]);
    qsizetype at = 13;
    if (flags & 0x80) {
        // The low three bits n stand for 2^(n+1) entries: 7 gives 2 << 7 = 256 and 3 gives 16. At
        // three bytes an entry, a table of 256 puts the first block at 13 + 768 = 781.
        facts.globalColours = 2 << (flags & 7);
        at += 3 * facts.globalColours;
    }
    // A sub-block is a length byte and that many bytes; a length of 0 ends the chain, and the last
    // step moves past it. In a cut-off file the position runs to the end, which also stops the
    // outer loop.
    auto skipSubBlocks = [&] {
        while (at < b.size() && b[at] != 0)
            at += 1 + static_cast<uchar>(b[at]);
        ++at;
    };
    // Ten bytes are an image descriptor up to its flags. They also cover the reads in an extension
    // block, which reach at most six bytes past its introducer.
    while (at + 10 <= b.size()) {
        const auto introducer = static_cast<uchar>(b[at]);
        // An image descriptor. The control block, if there is one, comes before it, so all facts
        // are known here and later frames are not looked at.
        if (introducer == 0x2C) {
            facts.interlaced = static_cast<uchar>(b[at + 9]) & 0x40;
            return facts;
        }
        // Only extensions may come before the image; the trailer or an unknown byte ends the walk
        // without a result.
        if (introducer != 0x21)
            return std::nullopt;
        const auto label = static_cast<uchar>(b[at + 1]);
        at += 2;
        // The graphic control block holds four bytes: its lowest flag bit says whether the index
        // in the fourth one counts. The position stays on the length byte, where skipSubBlocks has
        // to start.
        if (label == 0xF9 && static_cast<uchar>(b[at]) == 4 && (static_cast<uchar>(b[at + 1]) & 1))
            facts.transparentIndex = static_cast<uchar>(b[at + 4]);
        skipSubBlocks();
    }
    return std::nullopt;
}

// A file header of 14 bytes and an info header of 40 put the bit count at offset 28. The -1 for
// anything else matches no depth in the test table.
int bmpBitsPerPixel(const QByteArray& b)
{
    return b.size() > 54 && b.startsWith("BM") ? u16(b, 28) : -1;
}

struct IconFacts {
    int type = 0;  // 1 icon, 2 cursor
    int images = 0;
    int bitsPerPixel = 0;
    QPoint hotSpot;  // cursors only
};

// Reads the first directory entry only, which is enough as iconFiles also requires that there be
// just one image. The smallest size accepted is the 6-byte header, one 16-byte entry and a 40-byte
// bitmap header.
std::optional<IconFacts> iconFacts(const QByteArray& b)
{
    if (b.size() < 22 + 40 || u16(b, 0) != 0)
        return std::nullopt;
    IconFacts facts;
    facts.type = u16(b, 2);
    facts.images = u16(b, 4);
    // In a cursor these two fields of the entry hold the hot spot; in an icon they hold planes and
    // bit count, so they are left alone there.
    if (facts.type == 2)
        facts.hotSpot = QPoint(u16(b, 10), u16(b, 12));
    const quint32 dib = u32(b, 18);
    if (dib + 40 > static_cast<quint32>(b.size()))
        return std::nullopt;
    // The depth is taken from the bitmap header, since a cursor's directory entry has no field for
    // it.
    facts.bitsPerPixel = u16(b, dib + 14);
    return facts;
}

// The largest difference in one channel, with alpha left out. The strip's ground against (9, 2,
// 125) gives max(7, 0, 5) = 7, so a tolerance bounds each channel on its own.
int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Integer weights that add up to 10, so white stays 255; the strip's ground gives (6 + 12 + 130) /
// 10 = 14.
int luminance(QRgb c)
{
    return (qRed(c) * 3 + qGreen(c) * 6 + qBlue(c)) / 10;
}

QRect rectOf(layout::Box box)
{
    return QRect(box.left, box.top, box.width, box.height);
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    void loadsWithSizeAndFormat_data();
    void loadsWithSizeAndFormat();
    void artworkPaletteAndKeyColour();
    void artworkSpan();
    void controlsLieOnOpaqueArtwork_data();
    void controlsLieOnOpaqueArtwork();
    void stripBodiesSitInTheirCells_data();
    void stripBodiesSitInTheirCells();
    void volumePicturesLightTheirBars_data();
    void volumePicturesLightTheirBars();
    void iconFiles_data();
    void iconFiles();
    void opaquePicturesHaveNoTransparency_data();
    void opaquePicturesHaveNoTransparency();
    void fontsRegister_data();
    void fontsRegister();
    void scaledPicturesFollowTheirBase_data();
    void scaledPicturesFollowTheirBase();
};

void AssetsTest::loadsWithSizeAndFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size");
    // Bits per pixel of a BMP, entries of a GIF's global colour table; icons are looked
    // into by iconFiles.
    QTest::addColumn<int>("colourDepth");
    QTest::newRow("artwork") << ":/artwork.gif" << QByteArray("gif") << QSize(413, 346) << 256;
    // The strip is 14 cells of 30 by 40 pixels side by side; stripBodiesSitInTheirCells relies on
    // this size.
    QTest::newRow("strip") << ":/strip.bmp" << QByteArray("bmp") << QSize(420, 40) << 24;
    QTest::newRow("knob") << ":/knob.gif" << QByteArray("gif") << QSize(19, 10) << 16;
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString("volume%1").arg(n)))
            << QString(":/volume%1.bmp").arg(n) << QByteArray("bmp") << QSize(53, 71) << 24;
    // The depth of 0 in the icon rows is never compared, as the test looks at it for "bmp" and
    // "gif" only.
    QTest::newRow("radio") << ":/radio.ico" << QByteArray("ico") << QSize(32, 32) << 0;
    QTest::newRow("notes") << ":/notes.ico" << QByteArray("ico") << QSize(32, 32) << 0;
    QTest::newRow("masks") << ":/masks.ico" << QByteArray("ico") << QSize(32, 32) << 0;
    // Qt's ICO handler also reads cursors, so the format is "ico" here too.
    QTest::newRow("cursor") << ":/strip.cur" << QByteArray("ico") << QSize(32, 32) << 0;
}

void AssetsTest::loadsWithSizeAndFormat()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    QFETCH(int, colourDepth);
    QImageReader reader(path);
    QCOMPARE(reader.format(), format);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(img.size(), size);
    // Decoding may change how pixels are stored, so the depth is checked on the file's own bytes.
    const QByteArray bytes = bytesOf(path);
    if (format == "bmp")
        QCOMPARE(bmpBitsPerPixel(bytes), colourDepth);
    if (format == "gif") {
        const auto facts = gifFacts(bytes);
        QVERIFY(facts);
        QCOMPARE(facts->globalColours, colourDepth);
    }
}

void AssetsTest::artworkPaletteAndKeyColour()
{
    const auto facts = gifFacts(bytesOf(":/artwork.gif"));
    QVERIFY(facts);
    QCOMPARE(facts->globalColours, 256);
    // Comparing with an optional holding 0 fails both for another index and for a file that has no
    // transparent index.
    QCOMPARE(facts->transparentIndex, std::optional<int>(0));

    const QImage art = QImage(":/artwork.gif").convertToFormat(QImage::Format_ARGB32);
    int transparent = 0;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) {
            const QRgb c = art.pixel(x, y);
            QVERIFY2(qAlpha(c) == 0 || qAlpha(c) == 255, qPrintable(QString("partial alpha at %1,%2").arg(x).arg(y)));
            if (qAlpha(c) == 0)
                ++transparent;
            else
                QVERIFY2((c | 0xff000000u) != kKey, qPrintable(QString("key colour at %1,%2").arg(x).arg(y)));
        }
    // The window cuts away a good part, but most of it stays.
    QVERIFY(transparent > 20000);
    // Of 413 x 346 = 142,898 pixels, the two limits let about 14 to 42 percent be clear.
    QVERIFY(transparent < 60000);
}

void AssetsTest::artworkSpan()
{
    const QImage art = QImage(":/artwork.gif").convertToFormat(QImage::Format_ARGB32);
    // A null rectangle adds nothing to a union, so the first opaque pixel sets the start and the
    // result is the bounding box.
    QRect opaque;
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x)
            if (qAlpha(art.pixel(x, y)) == 255)
                opaque |= QRect(x, y, 1, 1);
    // Built from two points, a QRect includes both corners: columns 17 to 395 and rows 6 to 323.
    QCOMPARE(opaque, QRect(QPoint(17, 6), QPoint(395, 323)));
    // The gap between the title bar and the body, left of the joints at the right.
    for (int y = 69; y <= 75; ++y)
        for (int x = 17; x <= 320; ++x)
            QVERIFY2(qAlpha(art.pixel(x, y)) == 0, qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
}

void AssetsTest::controlsLieOnOpaqueArtwork_data()
{
    QTest::addColumn<QRect>("rect");
    // Window pixels of every control that shows at run time, as the layout places it at
    // load: the controls on the window but those wholly outside its client area (the
    // sprite strip and the media player's site lie below it). The title box's and the
    // volume panel's children lie inside their boxes.
    const QRect form(0, 0, layout::kForm.width, layout::kForm.height);
    const auto row = [&](layout::Ctl id, QRect rect) {
        if (form.intersects(rect))
            QTest::newRow(std::string(layout::formNameOf(id)).c_str()) << rect;
    };
    // The knob sweeps from where it stands at load along its track to the end.
    for (const layout::PictureBoxRow& r : layout::kPictureBoxes) {
        QRect rect = rectOf(r.box);
        if (r.id == layout::Ctl::knob)
            rect.setRight(int(playback::kKnobEnd) + r.box.width - 1);
        row(r.id, rect);
    }
    for (const layout::LabelRow& r : layout::kLabels)
        if (r.container == layout::Ctl::window)
            row(r.id, rectOf(r.box));
    for (const layout::ButtonRow& r : layout::kButtons)
        row(r.id, rectOf(r.box));
    row(layout::kTextBox.id, rectOf(layout::kTextBox.box));
    for (const layout::ImageRow& r : layout::kImages)
        if (r.container == layout::Ctl::window)
            row(r.id, rectOf(r.box));
    // A line with its round ends, half its width beyond its end points.
    for (const layout::LineRow& r : layout::kLines)
        if (r.container == layout::Ctl::window) {
            const int reach = r.width / 2;
            row(r.id, QRect(QPoint(std::min(r.x1, r.x2), std::min(r.y1, r.y2)),
                            QPoint(std::max(r.x1, r.x2), std::max(r.y1, r.y2)))
                          .adjusted(-reach, -reach, reach, reach));
        }
}

void AssetsTest::controlsLieOnOpaqueArtwork()
{
    QFETCH(QRect, rect);
    const QImage art = QImage(":/artwork.gif").convertToFormat(QImage::Format_ARGB32);
    // bottom() and right() are the last row and column inside the rectangle, hence <=. The pause
    // box at (300, 277), 30 by 40, covers columns 300 to 329 and rows 277 to 316.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            QVERIFY2(qAlpha(art.pixel(x, y)) == 255, qPrintable(QString("transparent at %1,%2").arg(x).arg(y)));
}

void AssetsTest::stripBodiesSitInTheirCells_data()
{
    QTest::addColumn<int>("cell");
    for (int n = 0; n < 14; ++n)
        QTest::newRow(qPrintable(QString("cell %1").arg(n))) << n;
}

void AssetsTest::stripBodiesSitInTheirCells()
{
    QFETCH(int, cell);
    const QImage strip = QImage(":/strip.bmp").convertToFormat(QImage::Format_RGB32);
    // Cells come in pairs, released then pressed. Both bodies are 26 by 38 pixels; the pressed one
    // lies 4 to the left and 2 higher.
    const bool pressed = cell % 2 == 1;
    // Cell columns and rows the body may take; everything else is ground.
    const QRect body = pressed ? QRect(QPoint(0, 0), QPoint(25, 37)) : QRect(QPoint(4, 2), QPoint(29, 39));
    const int left = 30 * cell;
    auto isGround = [&](int x, int y) { return channelDistance(strip.pixel(left + x, y), kStripGround) <= 10; };

    int bodyPixels = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x) {
            if (isGround(x, y))
                continue;
            // A stray pixel fails here by its place in the cell, so the count below holds body
            // pixels only.
            QVERIFY2(body.contains(x, y), qPrintable(QString("body pixel outside its place at %1,%2").arg(x).arg(y)));
            ++bodyPixels;
        }
    // The body fills its place: it reaches all four sides, and most of it is not ground.
    const QPoint mid = body.center();
    // One probe in the middle of each side is enough and keeps clear of the corners, which may be
    // ground.
    QVERIFY(!isGround(body.left(), mid.y()));
    QVERIFY(!isGround(body.right(), mid.y()));
    QVERIFY(!isGround(mid.x(), body.top()));
    QVERIFY(!isGround(mid.x(), body.bottom()));
    // Multiplying first keeps the precision: 988 * 9 / 10 = 889, so at least 890 pixels must
    // differ from the ground.
    QVERIFY(bodyPixels > body.width() * body.height() * 9 / 10);

    if (!pressed) {
        // The face copied one pixel right of the cell's left edge holds the whole body.
        const QImage face = strip.copy(left + 1, 0, 30, 40);
        // The copy's column 29 is the first column of the next, pressed cell, where a body starts
        // at once, so the loop stops at 28. That is cell column 29, the right edge of the released
        // body.
        int copied = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 29; ++x)
                copied += channelDistance(face.pixel(x, y), kStripGround) > 10;
        QCOMPARE(copied, bodyPixels);
    }

    // Raised faces are lit from the top left, sunken ones from the bottom right: compare the
    // rims just inside the body's top and bottom edges.
    int top = 0, bottom = 0;
    // Six pixels are left out at each end to keep the corners and side rims out of the sums. Both
    // rows add up the same 14 columns, so the sums compare directly.
    for (int x = body.left() + 6; x <= body.right() - 6; ++x) {
        top += luminance(strip.pixel(left + x, body.top() + 1));
        bottom += luminance(strip.pixel(left + x, body.bottom() - 1));
    }
    if (pressed)
        QVERIFY2(bottom > top, "a pressed face should catch the light at the bottom");
    else
        QVERIFY2(top > bottom, "a released face should catch the light at the top");
}

void AssetsTest::volumePicturesLightTheirBars_data()
{
    QTest::addColumn<int>("picture");
    for (int n = 1; n <= 7; ++n)
        QTest::newRow(qPrintable(QString("volume%1").arg(n))) << n;
}

void AssetsTest::volumePicturesLightTheirBars()
{
    QFETCH(int, picture);
    const QImage img = QImage(QString(":/volume%1.bmp").arg(picture)).convertToFormat(QImage::Format_RGB32);
    struct Bar {
        int top, bottom, length;
    };
    // Rows are inclusive and each bar starts at column 4. Bar 1 covers columns 4 to 52, the last
    // of the picture, so it has no column after it to probe. Bar 2 ends at column 43 and is probed
    // at column 45, which leaves one column for a soft edge.
    constexpr Bar kBars[] = {{6, 10, 49},  {16, 20, 40}, {26, 30, 33}, {37, 41, 25},
                             {47, 51, 14}, {57, 61, 7},  {68, 70, 3}};
    const QRgb lit = qRgb(132, 230, 229);
    for (int bar = 1; bar <= 7; ++bar) {
        const Bar& b = kBars[bar - 1];
        // Picture n lights bars n to 7: picture 3 leaves bars 1 and 2 dark, and picture 7 lights
        // just the shortest.
        const bool shouldBeLit = bar >= picture;
        // Every pixel of the bright area, so a short or misplaced bar shows.
        for (int y = b.top; y <= b.bottom; ++y)
            for (int x = 4; x < 4 + b.length; ++x) {
                const QRgb c = img.pixel(x, y);
                const QString where = QString("bar %1 at %2,%3").arg(bar).arg(x).arg(y);
                if (shouldBeLit)
                    QVERIFY2(channelDistance(c, lit) <= 50, qPrintable(where + " is not lit"));
                else
                    QVERIFY2(std::max({qRed(c), qGreen(c), qBlue(c)}) < 100, qPrintable(where + " is lit"));
            }
        // The bright part ends where the table says (bar 1 runs to the right edge).
        if (shouldBeLit && 4 + b.length < 53)
            QVERIFY2(channelDistance(img.pixel(4 + b.length + 1, (b.top + b.bottom) / 2), lit) > 60,
                     qPrintable(QString("bar %1 is too long").arg(bar)));
    }
    // Row 2 lies above the first bar, so this pixel must show the dark ground in all seven
    // pictures.
    QVERIFY(channelDistance(img.pixel(50, 2), qRgb(5, 0, 0)) <= 8);
}

void AssetsTest::iconFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<bool>("transparentGround");
    QTest::newRow("radio") << ":/radio.ico" << 1 << 8 << true;
    QTest::newRow("notes") << ":/notes.ico" << 1 << 8 << false;
    QTest::newRow("masks") << ":/masks.ico" << 1 << 4 << true;
    QTest::newRow("cursor") << ":/strip.cur" << 2 << 4 << true;
}

void AssetsTest::iconFiles()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(int, bitsPerPixel);
    QFETCH(bool, transparentGround);
    const auto facts = iconFacts(bytesOf(path));
    QVERIFY(facts);
    QCOMPARE(facts->type, type);
    QCOMPARE(facts->images, 1);
    QCOMPARE(facts->bitsPerPixel, bitsPerPixel);
    if (type == 2)
        QCOMPARE(facts->hotSpot, QPoint(16, 16));

    const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
    // Any alpha other than 0 counts as solid, so the two counts add up to 1024.
    int clear = 0, solid = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            (qAlpha(img.pixel(x, y)) == 0 ? clear : solid)++;
    QVERIFY2(solid > 100, "the picture is (nearly) empty");
    if (transparentGround)
        QVERIFY2(clear > 100 && qAlpha(img.pixel(0, 31)) == 0, "no transparent ground");
    else
        QCOMPARE(clear, 0);
    if (type == 2) {
        // The hot spot sits on the arrow, and the arrow is white inside a black outline.
        QCOMPARE(qAlpha(img.pixel(16, 16)), 255);
        // A luminance above 200 tells the white inside from the black outline, which an opaque
        // alpha alone would not.
        QVERIFY(luminance(img.pixel(16, 16)) > 200);
    }
}

void AssetsTest::opaquePicturesHaveNoTransparency_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("knob") << ":/knob.gif";
    QTest::newRow("strip") << ":/strip.bmp";
}

void AssetsTest::opaquePicturesHaveNoTransparency()
{
    QFETCH(QString, path);
    const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = img.pixel(x, y);
            QCOMPARE(qAlpha(c), 255);
            QVERIFY2((c | 0xff000000u) != kKey, qPrintable(QString("key colour at %1,%2").arg(x).arg(y)));
        }
    if (path.endsWith(".gif"))
        QVERIFY(!gifFacts(bytesOf(path))->transparentIndex);
}

void AssetsTest::fontsRegister_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    // Both sans files must report the same family name; the bold one differs in style, not in
    // family.
    QTest::newRow("sans") << ":/fonts/LiberationSans-Regular.ttf"
                          << "Liberation Sans";
    QTest::newRow("sans bold") << ":/fonts/LiberationSans-Bold.ttf"
                               << "Liberation Sans";
    QTest::newRow("segments") << ":/fonts/DSEG7Classic-Bold.ttf"
                              << "DSEG7 Classic";
}

void AssetsTest::fontsRegister()
{
    QFETCH(QString, path);
    QFETCH(QString, family);
    const int id = QFontDatabase::addApplicationFont(path);
    // addApplicationFont returns -1 when it cannot load the file.
    QVERIFY(id >= 0);
    QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(family));
}

void AssetsTest::scaledPicturesFollowTheirBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("scaled");
    QTest::addColumn<double>("scale");
    QStringList pictures{":/artwork.gif", ":/strip.bmp", ":/knob.gif", ":/radio.ico", ":/notes.ico", ":/masks.ico"};
    for (int n = 1; n <= 7; ++n)
        pictures << QString(":/volume%1.bmp").arg(n);
    constexpr std::pair<double, const char*> kScales[] = {{1.5, "@1.5x"}, {2, "@2x"}, {3, "@3x"}};
    for (const QString& base : pictures) {
        for (const auto& [scale, tag] : kScales) {
            const int dot = int(base.lastIndexOf('.'));
            const QString scaled = base.left(dot) + tag + base.mid(dot);
            QTest::newRow(qPrintable(scaled)) << base << scaled << scale;
        }
    }
}

// A picture at a larger scale: the same format, its size times the scale (rounded up), and
// where the 1x picture is transparent or opaque with all its neighbours, so is every device
// pixel over it. A cut-out picture decides its outline at its own pixels: along the edge
// some 1x pixel's square is part kept, part cut.
void AssetsTest::scaledPicturesFollowTheirBase()
{
    QFETCH(QString, base);
    QFETCH(QString, scaled);
    QFETCH(double, scale);
    const QImage one = QImage(base).convertToFormat(QImage::Format_ARGB32);
    QImageReader reader(scaled);
    QCOMPARE(reader.format(), QImageReader(base).format());
    const QImage many = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!many.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(many.size(), QSize(int(std::ceil(one.width() * scale)), int(std::ceil(one.height() * scale))));
    const auto opaque = [](const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) == 255; };
    const auto sameAround = [&](int x, int y) {
        for (int j = std::max(0, y - 1); j <= std::min(one.height() - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(one.width() - 1, x + 1); ++i)
                if (opaque(one, i, j) != opaque(one, x, y))
                    return false;
        return true;
    };
    int splitSquares = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRect square(QPoint(int(std::ceil(x * scale)), int(std::ceil(y * scale))),
                               QPoint(int(std::ceil((x + 1) * scale)) - 1, int(std::ceil((y + 1) * scale)) - 1));
            int kept = 0;
            for (int j = square.top(); j <= square.bottom(); ++j)
                for (int i = square.left(); i <= square.right(); ++i)
                    kept += opaque(many, i, j);
            const int all = square.width() * square.height();
            if (sameAround(x, y))
                QVERIFY2(kept == (opaque(one, x, y) ? all : 0), qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            splitSquares += kept != 0 && kept != all;
        }
    }
    const bool cutOut = QStringList{":/artwork.gif", ":/radio.ico", ":/masks.ico"}.contains(base);
    if (cutOut)
        QVERIFY2(splitSquares > 0, "the outline follows the 1x pixels' squares");
    else
        QCOMPARE(splitSquares, 0);
}

// The font database needs a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(AssetsTest)
#include "tst_assets.moc"
