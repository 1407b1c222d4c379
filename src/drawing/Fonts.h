#pragma once

#include <QFont>

namespace platform {

// The bundled faces: a sans face for the system's dialog font and a seven-segment face
// for the readouts.
enum class Face { Sans, SevenSegment };

// A font of a layout: face, size in pixels (so the look does not depend on the
// screen's dots per inch), weight. A pixel size of 0 means "the container's font".
struct FontSpec {
    Face face = Face::Sans;
    int pixelSize = 0;
    bool bold = false;

    constexpr bool inherits() const { return pixelSize == 0; }
};

inline constexpr FontSpec kContainerFont{};

// Adds the bundled font files to Qt's font database, once, for text drawn through QFont
// (editable fields, and texts with characters the faces lack). The window's own texts do
// not need it (GlyphFont), so it runs after the first frame. Missing files leave the
// desktop's fallback face in their place.
void loadBundledFonts();

// The compiled-in font file of a bundled family in the weight nearest to `bold`;
// nullptr for a family that is not bundled.
const char* bundledFontFile(const QString& family, bool bold);

// The font of a layout: a bundled family by name; nothing is loaded until it is used.
QFont fontOf(const FontSpec& wanted);

}  // namespace platform
