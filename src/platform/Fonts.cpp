/*
 * Registers the bundled font files with Qt once and builds fonts from the family names found.
 * fontOf triggers the loading itself, so its callers need no set-up call.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace platform {

namespace {

struct BundledFace {
    Face face;
    const char* fallbackFamily;
    const char* files[2];
};

// In the order of Face, whose value indexes families in fontOf; a new face must keep the two in
// step.
constexpr BundledFace kBundled[] = {
    {Face::Sans, "Liberation Sans", {":/fonts/LiberationSans-Regular.ttf", ":/fonts/LiberationSans-Bold.ttf"}},
    {Face::SevenSegment, "DSEG7 Classic", {":/fonts/DSEG7Classic-Bold.ttf", nullptr}},
};

QString families[std::size(kBundled)];

}  // namespace

void loadBundledFonts()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    for (std::size_t i = 0; i < std::size(kBundled); ++i) {
        // Stays in place if no file of this face can be loaded.
        families[i] = QString::fromLatin1(kBundled[i].fallbackFamily);
        for (const char* file : kBundled[i].files) {
            if (!file)
                continue;
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            // A failed load gives id -1, which has no families, so the name set before it
            // survives.
            if (const QStringList names = QFontDatabase::applicationFontFamilies(id); !names.isEmpty())
                families[i] = names.first();
        }
    }
}

QFont fontOf(const FontSpec& wanted)
{
    loadBundledFonts();
    QFont font(families[static_cast<int>(wanted.face)]);
    font.setPixelSize(wanted.pixelSize);
    font.setBold(wanted.bold);
    return font;
}

}  // namespace platform
