/*
 * Registers the bundled font files with Qt and builds fonts that refer to them by family name.
 * Call load before sans or segments, or Qt substitutes another face without an error.
 */
#include "Fonts.h"

#include <QFontDatabase>

namespace fonts {

bool load(const QString& dir)
{
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "DSEG7Classic-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(dir + "/" + file) < 0)
            return false;
    }
    return true;
}

QFont sans(int pixelSize, bool bold)
{
    QFont f("Liberation Sans");
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont segments(int pixelSize)
{
    QFont f("DSEG7 Classic");
    f.setPixelSize(pixelSize);
    f.setBold(true);
    return f;
}

}  // namespace fonts
