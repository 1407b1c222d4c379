#pragma once

#include "platform/GlyphFont.h"

#include <vector>

// The texts of the window as it loads, each in the font its control draws it in (a
// control without a font of its own has its container's, and the window's in the end).
std::vector<platform::GlyphFont::Text> startupTexts();
