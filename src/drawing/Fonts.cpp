#include "drawing/Fonts.h"

#include <QFontDatabase>
#include <QResource>
#include <QString>

namespace platform {

namespace {

struct BundledFace {
    Face face;
    const char* family;
    const char* regular;  // nullptr: the family has the bold file only
    const char* bold;
};

constexpr BundledFace kBundled[] = {
    {Face::Sans, "Liberation Sans", ":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"},
    {Face::SevenSegment, "DSEG7 Classic", nullptr, ":/fonts/DSEG7Classic-Bold.ttf"},
};

}  // namespace

// The font files are compiled in uncompressed, so the database reads them where they lie:
// given their resource path it would copy each into a buffer of its own, for good.
void loadBundledFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (const BundledFace& b : kBundled) {
        for (const char* file : {b.regular, b.bold}) {
            if (file)
                QFontDatabase::addApplicationFontFromData(QResource(QString::fromLatin1(file)).uncompressedData());
        }
    }
}

const char* bundledFontFile(const QString& family, bool bold)
{
    for (const BundledFace& b : kBundled) {
        if (family.compare(QLatin1String(b.family), Qt::CaseInsensitive) != 0)
            continue;
        if (bold || !b.regular)
            return b.bold ? b.bold : b.regular;
        return b.regular;
    }
    return nullptr;
}

QFont fontOf(const FontSpec& wanted)
{
    QFont font(QString::fromLatin1(kBundled[static_cast<int>(wanted.face)].family));
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

}  // namespace platform
