// assetgen: draws the skin's pictures. make-assets.sh drives it and turns its PNG output
// into the final formats.
//
//   assetgen draw FONTDIR OUTDIR              every picture as PNG, full colour
//   assetgen gifprep SHAPE.png COLOURS.png OUT.ppm
//                                             the artwork's colours, black where it is
//                                             transparent, for pamtogif
//   assetgen preview FONTDIR ASSETDIR OUT.png the window as it looks at startup

#include "Artwork.h"
#include "Fonts.h"
#include "GifPreparation.h"
#include "Icons.h"
#include "Knob.h"
#include "Paint.h"
#include "Preview.h"
#include "Strip.h"
#include "VolumePictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Always returns 1, so a caller can report and leave with the exit status in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "assetgen: %s\n", qPrintable(message));
    return 1;
}

// Names the format outright, so the path's extension has no say. False also when the image is
// null.
bool save(const QImage& img, const QString& path)
{
    return img.save(path, "PNG");
}

// The scales every picture is drawn at, and the tag its file names carry ("artwork@2x").
constexpr struct {
    qreal scale;
    const char* tag;
} kScales[] = {{1, ""}, {1.5, "@1.5x"}, {2, "@2x"}, {3, "@3x"}};

struct Picture {
    QString name;
    std::function<QImage(qreal)> make;
    bool keyed;  // cut out: its transparency at a larger scale follows the 1x picture's
};

int draw(const QString& fontDir, const QString& outDir)
{
    if (!fonts::load(fontDir))
        return fail("cannot load the fonts in " + fontDir);
    std::vector<Picture> pictures = {
        {"artwork", drawArtwork, true}, {"strip", drawStrip, false},     {"knob", drawKnob, false},
        {"radio", drawRadioIcon, true}, {"notes", drawNotesIcon, false}, {"masks", drawMasksIcon, true},
    };
    for (int n = 1; n <= kVolumePictures; ++n)
        pictures.push_back({QString("volume%1").arg(n), [n](qreal s) { return drawVolumePicture(n, s); }, false});
    for (const Picture& picture : pictures) {
        const QImage base = picture.make(1);
        for (const auto& [scale, tag] : kScales) {
            QImage img = scale == 1 ? base : picture.make(scale);
            if (picture.keyed && scale != 1)
                img = paint::followOutline(img, base);
            const QString path = QString("%1/%2%3.png").arg(outDir, picture.name, QLatin1String(tag));
            if (!save(img, path))
                return fail("cannot write " + path);
        }
    }
    const QString cursorPath = outDir + "/cursor.png";
    if (!save(drawMoveCursor(), cursorPath))
        return fail("cannot write " + cursorPath);
    for (const int size : kAppIconSizes) {
        const QString path = QString("%1/icon%2.png").arg(outDir).arg(size);
        if (!save(drawAppIcon(size), path))
            return fail("cannot write " + path);
    }
    return 0;
}

int gifprep(const QString& shapePath, const QString& coloursPath, const QString& outPath)
{
    QString error;
    // An unreadable file gives a null QImage, which is passed on unchecked here; a null result is
    // what counts as failure, with the reason in error.
    const QImage out = prepareForGif(QImage(shapePath), QImage(coloursPath), &error);
    if (out.isNull())
        return fail(error);
    if (!out.save(outPath, "PPM"))
        return fail("cannot write " + outPath);
    return 0;
}

int preview(const QString& fontDir, const QString& assetDir, const QString& outPath)
{
    // Comes before drawPreview for the same reason as in draw: text needs its fonts loaded.
    if (!fonts::load(fontDir))
        return fail("cannot load the fonts in " + fontDir);
    QString error;
    const QImage out = drawPreview(assetDir, &error);
    if (out.isNull())
        return fail(error);
    if (!save(out, outPath))
        return fail("cannot write " + outPath);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform plugin while being constructed.
    // Offscreen lets the tool run without a display; a value already set by the caller wins, while
    // an empty one counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Fonts and text painting need this object, so it is created before any command runs.
    QGuiApplication app(argc, argv);
    // arguments() leaves out options Qt has taken for itself, and mid(1) drops the program name,
    // so "draw FONTDIR OUTDIR" arrives as three entries with the command at index 0.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == "draw")
        return draw(args[1], args[2]);
    if (args.size() == 4 && args[0] == "gifprep")
        return gifprep(args[1], args[2], args[3]);
    if (args.size() == 4 && args[0] == "preview")
        return preview(args[1], args[2], args[3]);
    // Reached by an unknown command as well as by a known one with the wrong number of arguments.
    return fail("usage: assetgen draw FONTDIR OUTDIR | gifprep SHAPE COLOURS OUT | preview FONTDIR ASSETDIR OUT");
}
