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

// Loads the bundled font files from the resources, once. Missing files leave the
// desktop's fallback face in their place.
void loadBundledFonts();

QFont fontOf(const FontSpec& wanted);

}  // namespace platform
